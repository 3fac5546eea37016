#pragma once

#include "service/handlers/RequestRouter.h"

#include <cstddef>
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace Orbvale::Service::Http {

// The service's HTTP face: PUT (and POST) on /Tallyo, the body being the whole request and the
// reply body the whole answer. Logs one line per request.
class HttpFront {
public:
    struct Settings {
        // Each kept-alive client holds a worker while it is connected.
        std::size_t WorkerThreads = 64;
        std::size_t MaxBodyBytes = 4 * 1024 * 1024;
    };

    HttpFront(const Handlers::RequestRouter& router, Settings settings);
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Binds the address (port 0 picks a free one) and returns the port; throws
    // std::runtime_error when the address cannot be had.
    int Bind(const std::string& host, int port);
    // Serves until Stop(); returns false when serving failed.
    bool Serve();
    void Stop();

private:
    const Handlers::RequestRouter& router;
    std::unique_ptr<httplib::Server> server;
};

}  // namespace Orbvale::Service::Http
