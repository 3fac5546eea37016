#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>
#include <string>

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

}  // namespace Engine::Testing
