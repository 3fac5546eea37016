#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace Orbvale::Service::App {

// Verifier processes of the headless game run against this service: each asks for uploaded
// runs, replays them and sends its verdicts. One that dies is started again, after a pause that
// grows while it keeps dying young; all of them stop with the pool, and with the service if it
// dies without stopping them.
class VerifierPool {
public:
    struct Settings {
        // The game program, started with --headless --admin-verify.
        std::filesystem::path Program;
        std::string ServiceUrl;
        std::filesystem::path KeyFile;
        // Each verifier keeps its player data in a folder of its own below this one.
        std::filesystem::path DataFolder;
        std::size_t Count = 1;
    };

    explicit VerifierPool(Settings settings);
    ~VerifierPool();
    VerifierPool(const VerifierPool&) = delete;
    VerifierPool& operator=(const VerifierPool&) = delete;

    // The processes running now; 0 for a verifier waiting to be started again.
    std::vector<pid_t> ProcessIds() const;

    // The game program next to this service's own, else the first on the search path; empty
    // when there is none.
    static std::filesystem::path FindGameProgram();

private:
    using Clock = std::chrono::steady_clock;
    struct Verifier {
        pid_t Process = 0;
        Clock::time_point StartedAt;
        Clock::time_point StartAgainAt;
        Clock::duration Pause{};
    };

    void Watch(std::stop_token stop);
    void StartOne(std::size_t index);
    void StopAll();

    const Settings settings;
    mutable std::mutex mutex;
    std::condition_variable_any wake;
    std::vector<Verifier> verifiers;
    // Last, so that it starts once everything above exists.
    std::jthread watcher;
};

}  // namespace Orbvale::Service::App
