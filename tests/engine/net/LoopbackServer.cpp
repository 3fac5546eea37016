/*
 * Answers HTTP requests on a background thread so that tests can talk to a real server. Every
 * route goes through a wrapper that stores facts about the request before its handler replies. The
 * server's threads and the test's thread share that record and the release flag under one mutex,
 * and a condition variable parks held requests until the flag is set. Routes are registered before
 * the thread starts, and the constructor returns once the server is running.
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace Engine::Testing {

LoopbackServer::LoopbackServer() {
    // Without this every small reply waits for the peer's delayed acknowledgement.
    server.set_tcp_nodelay(true);
    // An idle kept-alive connection occupies one of the server's few threads until it times out;
    // closing after each reply keeps many requests in flight from queueing behind idle ones.
    server.set_keep_alive_max_count(1);
    Route("/echo", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(request.body, "application/octet-stream");
    });
    Route("/empty",
          [](const httplib::Request&, httplib::Response& response) { response.status = 200; });
    Route("/fail", [](const httplib::Request&, httplib::Response& response) {
        response.status = 500;
        response.set_content("server error", "text/plain");
    });
    Route("/held", [this](const httplib::Request& request, httplib::Response& response) {
        std::unique_lock lock{mutex};
        // The flag is never cleared, so a request that arrives after the release is answered at
        // once.
        heldReleased.wait(lock, [this] { return released; });
        response.set_content(request.body, "application/octet-stream");
    });

    port = server.bind_to_any_port("127.0.0.1");
    // Thrown before the thread exists, since destroying a joinable std::thread would end the
    // process.
    if (port <= 0) throw std::runtime_error("cannot bind a loopback port");
    thread = std::thread{[this] { server.listen_after_bind(); }};
    while (!server.is_running()) std::this_thread::yield();
}

LoopbackServer::~LoopbackServer() {
    // A handler still parked in /held would keep its server thread busy, and the join below would
    // never return.
    ReleaseHeld();
    server.stop();
    thread.join();
}

void LoopbackServer::Route(const std::string& path, httplib::Server::Handler handler) {
    auto recorded = [this, handler](const httplib::Request& request, httplib::Response& response) {
        {
            // The lock must end before the handler runs: /held takes the same mutex, which is not
            // recursive.
            std::lock_guard lock{mutex};
            last = {request.method, request.has_header("Content-Type")};
        }
        handler(request, response);
    };
    server.Put(path, recorded);
    server.Post(path, recorded);
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

void LoopbackServer::ReleaseHeld() {
    {
        std::lock_guard lock{mutex};
        // Set under the mutex, or a waiter could check the flag, miss the notification and then
        // sleep forever.
        released = true;
    }
    heldReleased.notify_all();
}

LoopbackServer::Seen LoopbackServer::LastRequest() const {
    std::lock_guard lock{mutex};
    return last;
}

int ClosedLoopbackPort() {
    const int socketHandle = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    // The port stays zero from the initialiser, which lets the system pick a free one; getsockname
    // then reads it back.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (socketHandle < 0 ||
        bind(socketHandle, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        getsockname(socketHandle, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("cannot find a free loopback port");
    }
    // Bound but never listening, and closed: connecting there is refused.
    close(socketHandle);
    return ntohs(address.sin_port);
}

}  // namespace Engine::Testing
