#include "service/http/ConnectionDeadlines.h"

#include <spdlog/spdlog.h>
#include <sys/socket.h>

#include <algorithm>

namespace Orbvale::Service::Http {

struct ConnectionDeadlines::Watched {
    int Socket = -1;
    std::string Peer;
    Clock::time_point Deadline = Clock::time_point::max();
    bool Cut = false;
};

ConnectionDeadlines::ConnectionDeadlines(std::chrono::milliseconds requestTimeout)
    : timeout(requestTimeout), sweeper([this](std::stop_token stop) { Sweep(stop); }) {}

ConnectionDeadlines::~ConnectionDeadlines() {
    sweeper.request_stop();
    sweeper.join();
    for (Watched* connection : watched) delete connection;
}

ConnectionDeadlines::Watched* ConnectionDeadlines::Watch(int socket, std::string peer) {
    auto* connection = new Watched{socket, std::move(peer), Clock::now() + timeout, false};
    const std::lock_guard lock(mutex);
    watched.insert(connection);
    return connection;
}

void ConnectionDeadlines::Pause(Watched* connection) {
    const std::lock_guard lock(mutex);
    connection->Deadline = Clock::time_point::max();
}

void ConnectionDeadlines::Renew(Watched* connection) {
    const std::lock_guard lock(mutex);
    connection->Deadline = Clock::now() + timeout;
}

void ConnectionDeadlines::Forget(Watched* connection) {
    {
        const std::lock_guard lock(mutex);
        watched.erase(connection);
    }
    delete connection;
}

void ConnectionDeadlines::Sweep(std::stop_token stop) {
    // A quarter of the time-out late at most, and never less often than once a second.
    const auto period = std::min<Clock::duration>(timeout / 4, std::chrono::seconds(1));
    std::unique_lock lock(mutex);
    while (!stop.stop_requested()) {
        wake.wait_for(lock, stop, period, [] { return false; });
        const auto now = Clock::now();
        for (Watched* connection : watched) {
            if (connection->Cut || now < connection->Deadline) continue;
            // Shutting the socket down (not closing it) makes the HTTP library see the end of
            // the stream and close the connection itself; the socket cannot have been reused,
            // since Forget runs before it is closed and takes the same lock.
            ::shutdown(connection->Socket, SHUT_RDWR);
            connection->Cut = true;
            spdlog::warn("http: closed a connection from {}: no whole request within the time-out",
                         connection->Peer);
        }
    }
}

}  // namespace Orbvale::Service::Http
