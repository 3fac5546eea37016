#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine::Testing {

// How a child process ended.
struct ChildExit {
    bool killedBySignal = false;
    int code = 0;  // the exit status, or the signal that ended it
};

// Runs `body` in a forked child that ends by `body` itself (exit, _exit or a signal) or, when
// `body` returns, by _exit(0), so no test-framework teardown runs there.
inline ChildExit RunInChild(const std::function<void()>& body) {
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        try {
            body();
        } catch (...) {
            _exit(101);
        }
        _exit(0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) throw std::runtime_error("waitpid failed");
    if (WIFSIGNALED(status)) return {true, WTERMSIG(status)};
    return {false, WEXITSTATUS(status)};
}

// Runs `body` in a child and returns what it wrote to the pipe it was handed.
inline std::string OutputOfChild(const std::function<std::string()>& body) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
    const ChildExit exit = RunInChild([&] {
        close(pipeEnds[0]);
        const std::string output = body();
        if (write(pipeEnds[1], output.data(), output.size()) !=
            static_cast<ssize_t>(output.size())) {
            _exit(102);
        }
    });
    close(pipeEnds[1]);
    std::string output;
    char buffer[256];
    for (ssize_t count; (count = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        output.append(buffer, static_cast<std::size_t>(count));
    }
    close(pipeEnds[0]);
    if (exit.killedBySignal || exit.code != 0) throw std::runtime_error("child failed");
    return output;
}

// Starts the program words[0] with the rest as its arguments and the environment of this
// process, its standard output and error going into `output`; the child's process id.
inline pid_t StartProgram(std::vector<std::string> words, const std::filesystem::path& output) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

// Waits for a child to end: its exit status, or 128 plus the signal that ended it.
inline int WaitForExit(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, 0) != child) throw std::runtime_error("waitpid failed");
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace Engine::Testing
