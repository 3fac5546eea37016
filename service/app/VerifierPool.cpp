/*
 * Keeps a fixed number of verifier processes running from one watcher thread. The constructor
 * starts that thread; Watch starts each verifier, polls for those that ended and restarts them
 * after a pause, and on a stop request ends them all through StopAll. The mutex guards the
 * verifier table, and Watch gives it up only while it waits between polls. A Process of 0 means
 * that no child runs in that slot.
 */
#include "service/app/VerifierPool.h"

#include <signal.h>
#include <spdlog/spdlog.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace Orbvale::Service::App {

namespace {

using namespace std::chrono_literals;

// How often the pool looks for verifiers that ended.
constexpr auto WatchInterval = 100ms;
// A verifier that dies sooner than this after its start waits twice as long as the last time
// before it is started again, up to the longest pause.
constexpr auto ShortLife = 30s;
constexpr auto FirstPause = 1s;
constexpr auto LongestPause = 60s;
// How long a verifier may take to end when asked before it is killed.
constexpr auto StopGrace = 3s;

// Decodes a waitpid status for the log. A program that could not be executed shows up as exit code
// 127, from BecomeVerifier.
std::string Describe(int status) {
    if (WIFEXITED(status)) return "exited with code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) {
        return "was killed by signal " + std::to_string(WTERMSIG(status)) + " (" +
               strsignal(WTERMSIG(status)) + ")";
    }
    return "ended";
}

// Runs in the child between fork and exec, so it calls async-signal-safe functions only.
[[noreturn]] void BecomeVerifier(const std::vector<char*>& arguments, pid_t service) {
    // The service blocks its stop signals in every thread; the verifier must not inherit that.
    sigset_t none;
    // A signal mask survives exec, so it has to be cleared here, before the game program takes
    // over.
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // The forking thread is the pool's watcher, which lives as long as the service does.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The service may have died between fork and prctl, in which case no death signal would come;
    // a changed parent reveals that.
    if (getppid() != service) _exit(126);
    // execv returns only on failure. _exit then leaves without running the exit handlers or
    // flushing the stream buffers copied from the service.
    execv(arguments[0], arguments.data());
    _exit(127);
}

}  // namespace

VerifierPool::VerifierPool(Settings poolSettings)
    : settings(std::move(poolSettings)),
      verifiers(settings.Count),
      watcher([this](std::stop_token stop) { Watch(stop); }) {}

// The watcher is the last member and so is destroyed first: its jthread destructor joins, and
// StopAll has finished before the table and the mutex go away.
VerifierPool::~VerifierPool() {
    watcher.request_stop();
    wake.notify_all();
}

// Can block while Watch is starting or stopping verifiers, since both happen under the mutex.
std::vector<pid_t> VerifierPool::ProcessIds() const {
    const std::lock_guard lock(mutex);
    std::vector<pid_t> ids;
    for (const Verifier& verifier : verifiers) ids.push_back(verifier.Process);
    return ids;
}

std::filesystem::path VerifierPool::FindGameProgram() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const auto beside = self.parent_path() / "orbvale";
        if (::access(beside.c_str(), X_OK) == 0) return beside;
    }
    const char* path = std::getenv("PATH");
    // Goes through PATH entry by entry; an unset or empty PATH skips the loop. With
    // /usr/local/bin:/usr/bin the first round tests /usr/local/bin/orbvale and leaves /usr/bin as
    // the rest.
    for (std::string_view rest = path ? path : ""; !rest.empty();) {
        const auto colon = rest.find(':');
        const std::filesystem::path candidate =
            std::filesystem::path(rest.substr(0, colon)) / "orbvale";
        // An empty entry, as in a::b, gives a bare file name without a parent and is skipped, so
        // it does not stand for the working folder.
        if (!candidate.parent_path().empty() && ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    }
    return {};
}

// Expects the mutex to be held and must run on the watcher thread, because the child's death
// signal is tied to the thread that forks.
void VerifierPool::StartOne(std::size_t index) {
    const std::filesystem::path data = settings.DataFolder / std::to_string(index + 1);
    std::error_code ignored;
    std::filesystem::create_directories(data, ignored);
    // All strings and pointers are built before the fork, as the child may not allocate memory.
    // The pointers refer into words, which must not change after this.
    std::vector<std::string> words = {
        settings.Program.string(), "--headless",        "--admin-verify",
        "--service-url",           settings.ServiceUrl, "--admin-keys",
        settings.KeyFile.string(), "--data-dir",        data.string()};
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);

    Verifier& verifier = verifiers[index];
    const pid_t service = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) BecomeVerifier(arguments, service);
    verifier.StartedAt = Clock::now();
    if (child < 0) {
        spdlog::error("verifier {}: cannot start: {}", index + 1, std::strerror(errno));
        // Process stays 0, so Watch treats the slot as waiting and tries again after the longest
        // pause.
        verifier.StartAgainAt = verifier.StartedAt + LongestPause;
        return;
    }
    verifier.Process = child;
    spdlog::info("verifier {} started, process {}", index + 1, child);
}

void VerifierPool::Watch(std::stop_token stop) {
    std::unique_lock lock(mutex);
    for (std::size_t index = 0; index < verifiers.size(); ++index) StartOne(index);
    while (!stop.stop_requested()) {
        // The predicate is never true, so the wait ends after the interval or at once on a stop
        // request. The mutex is free meanwhile, which is when ProcessIds gets its turn.
        wake.wait_for(lock, stop, WatchInterval, [] { return false; });
        const auto now = Clock::now();
        for (std::size_t index = 0; index < verifiers.size(); ++index) {
            Verifier& verifier = verifiers[index];
            if (verifier.Process == 0) {
                if (now >= verifier.StartAgainAt && !stop.stop_requested()) StartOne(index);
                continue;
            }
            int status = 0;
            // WNOHANG gives 0 while the child still runs. Getting its id back also reaps it, and
            // asking for this one process leaves other children of the service alone.
            if (::waitpid(verifier.Process, &status, WNOHANG) != verifier.Process) continue;
            const bool diedYoung = now - verifier.StartedAt < ShortLife;
            // Pause begins at 0, so early deaths in a row give 1, 2, 4, 8, 16, 32 and then 60 s,
            // as 64 is cut to the limit. One life of 30 s or more brings it back to 1 s.
            verifier.Pause = diedYoung ? std::clamp<Clock::duration>(verifier.Pause * 2, FirstPause,
                                                                     LongestPause)
                                       : Clock::duration(FirstPause);
            verifier.StartAgainAt = now + verifier.Pause;
            spdlog::warn("verifier {} (process {}) {}; starting it again in {} s", index + 1,
                         verifier.Process, Describe(status),
                         std::chrono::duration_cast<std::chrono::seconds>(verifier.Pause).count());
            // Cleared only after the log line has used it; from here the id may belong to another
            // process and must not be signalled.
            verifier.Process = 0;
        }
    }
    StopAll();
}

void VerifierPool::StopAll() {
    // Everyone is signalled before anyone is waited for, so all share one grace period of 3 s
    // instead of having 3 s each.
    for (const Verifier& verifier : verifiers) {
        if (verifier.Process != 0) ::kill(verifier.Process, SIGTERM);
    }
    const auto deadline = Clock::now() + StopGrace;
    for (Verifier& verifier : verifiers) {
        while (verifier.Process != 0) {
            if (::waitpid(verifier.Process, nullptr, WNOHANG) == verifier.Process) {
                verifier.Process = 0;
            } else if (Clock::now() >= deadline) {
                ::kill(verifier.Process, SIGKILL);
                ::waitpid(verifier.Process, nullptr, 0);
                verifier.Process = 0;
            } else {
                std::this_thread::sleep_for(10ms);
            }
        }
    }
}

}  // namespace Orbvale::Service::App
