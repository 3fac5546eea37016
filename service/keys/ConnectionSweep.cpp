/*
 * Calls RemoveUnused in a loop on one worker thread, which sleeps on a condition variable between
 * rounds. The destructor sets stopping under the mutex, wakes the thread and joins it, so a round
 * already under way is finished first.
 */
#include "service/keys/ConnectionSweep.h"

#include <spdlog/spdlog.h>

#include <exception>

namespace Orbvale::Service::Keys {

ConnectionSweep::ConnectionSweep(ConnectionKeys& keys, std::chrono::milliseconds every)
    : connections(keys), interval(every), worker([this] { Run(); }) {}

ConnectionSweep::~ConnectionSweep() {
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    worker.join();
}

void ConnectionSweep::Run() {
    std::unique_lock lock(mutex);
    while (!stopping) {
        // Released for the round, so that the destructor can set stopping while the store is busy.
        lock.unlock();
        try {
            if (const std::size_t removed = connections.RemoveUnused(); removed > 0) {
                spdlog::info("removed {} connections unused for their expiry", removed);
            }
        } catch (const std::exception& error) {
            spdlog::error("removing unused connections failed: {}", error.what());
        }
        lock.lock();
        wake.wait_for(lock, interval, [this] { return stopping; });
    }
}

}  // namespace Orbvale::Service::Keys
