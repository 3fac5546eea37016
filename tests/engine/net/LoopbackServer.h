#pragma once

#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace Engine::Testing {

// A real HTTP server on 127.0.0.1 with a free port, serving on its own thread:
//   /echo   200 with the request body
//   /empty  200 with no body
//   /fail   500 with the body "server error"
//   /held   200 with the request body, but only once ReleaseHeld is called
// Any method is accepted; the last request's method and content type are kept.
class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();

    std::string Url(const std::string& path) const;
    void ReleaseHeld();

    struct Seen {
        std::string method;
        bool hadContentType = false;
    };
    Seen LastRequest() const;

private:
    void Route(const std::string& path, httplib::Server::Handler handler);

    httplib::Server server;
    int port = 0;
    std::thread thread;

    mutable std::mutex mutex;
    std::condition_variable heldReleased;
    bool released = false;
    Seen last;
};

// A port on 127.0.0.1 where nothing listens.
int ClosedLoopbackPort();

}  // namespace Engine::Testing
