#pragma once

#include "service/keys/ConnectionKeys.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Orbvale::Service::Keys {

// Removes the connections unused for their expiry, on a thread of its own, once at start and
// then every interval, so that a row kept for every handshake does not stay for ever.
class ConnectionSweep {
public:
    ConnectionSweep(ConnectionKeys& connections, std::chrono::milliseconds interval);
    ~ConnectionSweep();
    ConnectionSweep(const ConnectionSweep&) = delete;
    ConnectionSweep& operator=(const ConnectionSweep&) = delete;

private:
    void Run();

    ConnectionKeys& connections;
    const std::chrono::milliseconds interval;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::thread worker;
};

}  // namespace Orbvale::Service::Keys
