#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>

namespace Orbvale::Service::Http {

// The whole-request deadline of every open connection: from its opening, and again from each
// reply, a connection has the time-out to deliver a whole request. One that trickles a byte now
// and then is shut down when its time is up, however busy it keeps the socket; while the
// service itself works on a request its connection is not timed.
class ConnectionDeadlines {
public:
    using Clock = std::chrono::steady_clock;

    explicit ConnectionDeadlines(std::chrono::milliseconds timeout);
    ~ConnectionDeadlines();
    ConnectionDeadlines(const ConnectionDeadlines&) = delete;
    ConnectionDeadlines& operator=(const ConnectionDeadlines&) = delete;

    struct Watched;
    // A new connection on socket, from peer; the handle lives until Forget.
    Watched* Watch(int socket, std::string peer);
    // The service takes the request in hand.
    void Pause(Watched* connection);
    // A reply is on its way: the time starts again.
    void Renew(Watched* connection);
    // The connection is closing; before its socket is.
    void Forget(Watched* connection);

private:
    void Sweep(std::stop_token stop);

    const Clock::duration timeout;
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unordered_set<Watched*> watched;
    std::jthread sweeper;
};

}  // namespace Orbvale::Service::Http
