#include "service/app/Service.h"
#include "service/app/ServiceOptions.h"

#include <pthread.h>
#include <spdlog/spdlog.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <exception>
#include <iostream>
#include <thread>

namespace {

using namespace Orbvale::Service;

// SIGINT and SIGTERM are taken by one waiting thread, so the service stops cleanly: requests
// in progress finish and their transactions commit.
sigset_t StopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

// Every open connection is a descriptor; the usual soft limit of 1,024 is far below the
// connections the HTTP front holds.
void RaiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The store, the storage secret and the outbox are for the service's own user only.
    umask(0077);
    const sigset_t signals = StopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    RaiseDescriptorLimit();
    // Past a file size limit (ulimit -f) a write fails with EFBIG and the store reports it, as
    // for a full disk, instead of the whole process being killed.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        const auto options = App::ParseOptions({argv + 1, argv + argc});
        if (!options) return 0;
        const Handlers::SystemClock clock;
        App::Service service(*options, clock);
        const int port = service.Bind();
        spdlog::info("orbvale-service on {}:{}, data in {}", options->Host, port,
                     options->DataDirectory.string());
        std::jthread stopper([&service, signals] {
            int received = 0;
            sigwait(&signals, &received);
            spdlog::info("stopping on signal {}", received);
            service.Stop();
        });
        if (!service.Serve()) {
            spdlog::error("serving failed");
            return 1;
        }
        // The stopper thread waits for a signal that may never come once serving has ended.
        pthread_kill(stopper.native_handle(), SIGTERM);
        return 0;
    } catch (const std::invalid_argument& error) {
        std::cerr << "orbvale-service: " << error.what() << "\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "orbvale-service: " << error.what() << "\n";
        return 1;
    }
}
