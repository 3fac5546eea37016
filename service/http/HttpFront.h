#pragma once

#include "service/handlers/KeyedBudget.h"
#include "service/handlers/RequestRouter.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

struct MHD_Daemon;

namespace Orbvale::Service::Http {

class ConnectionDeadlines;

// The service's HTTP face: PUT (and POST) on /Tallyo, the body being the whole request and the
// reply body the whole answer. Event-driven (libmicrohttpd on a few threads), so idle and slow
// connections hold no thread; each must deliver a whole request within the time-out, a peer
// address holds a bounded number of them, and a body larger than any request is refused
// unread; an address opening connections faster than a client would has them refused at once,
// before a byte is read. Serves HTTPS when given a certificate. Logs one line per request.
class HttpFront {
public:
    struct Settings {
        // Threads that carry the connections and run the handlers.
        std::size_t Threads = 8;
        std::size_t MaxConnections = 4096;
        std::size_t MaxConnectionsPerAddress = 32;
        // New connections a minute from one address; a client keeps its connection alive.
        std::size_t NewConnectionsPerAddress = 120;
        std::chrono::milliseconds RequestTimeout{10'000};
        std::size_t MaxBodyBytes = 4 * 1024 * 1024;
        // PEM texts; both empty for plain HTTP.
        std::string TlsCertificate;
        std::string TlsKey;
    };

    HttpFront(const Handlers::RequestRouter& router, Settings settings);
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Binds the address (port 0 picks a free one) and starts taking connections; returns the
    // port. Throws std::runtime_error when the address cannot be had.
    int Bind(const std::string& host, int port);
    // Waits until Stop(), then closes every connection once its request in hand is answered;
    // false when serving could not start.
    bool Serve();
    void Stop();

    // For the callbacks of the HTTP library.
    struct Callbacks;

private:
    const Handlers::RequestRouter& router;
    const Settings settings;
    std::unique_ptr<ConnectionDeadlines> deadlines;
    Handlers::KeyedBudget newConnections;
    // One line a minute for each address whose connections are refused.
    Handlers::KeyedBudget refusalNotes;
    MHD_Daemon* daemon = nullptr;
    std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
};

}  // namespace Orbvale::Service::Http
