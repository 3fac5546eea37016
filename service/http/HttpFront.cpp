#include "service/http/HttpFront.h"

#include "service/http/RequestLog.h"

#include <httplib.h>

#include <span>
#include <stdexcept>

namespace Orbvale::Service::Http {

namespace {

constexpr const char* Path = "/Tallyo";

}  // namespace

HttpFront::HttpFront(const Handlers::RequestRouter& requestRouter, Settings settings)
    : router(requestRouter), server(std::make_unique<httplib::Server>()) {
    const std::size_t threads = settings.WorkerThreads;
    server->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // Without it every reply waits for the client's delayed acknowledgement (about 40 ms).
    server->set_tcp_nodelay(true);
    server->set_payload_max_length(settings.MaxBodyBytes);

    const auto serve = [this](const httplib::Request& request, httplib::Response& response) {
        const auto started = std::chrono::steady_clock::now();
        const std::span<const std::uint8_t> body(
            reinterpret_cast<const std::uint8_t*>(request.body.data()), request.body.size());
        const Handlers::RoutedReply reply = router.Handle(body, request.remote_addr);
        response.status = reply.HttpStatus;
        response.set_content(std::string(reply.Body.begin(), reply.Body.end()),
                             "application/octet-stream");
        LogRequest(reply, std::chrono::steady_clock::now() - started);
    };
    server->Put(Path, serve);
    server->Post(Path, serve);
}

HttpFront::~HttpFront() = default;

int HttpFront::Bind(const std::string& host, int port) {
    const int bound =
        port == 0 ? server->bind_to_any_port(host) : (server->bind_to_port(host, port) ? port : -1);
    if (bound < 0) {
        throw std::runtime_error("Cannot listen on " + host + ":" + std::to_string(port));
    }
    return bound;
}

bool HttpFront::Serve() {
    return server->listen_after_bind();
}

void HttpFront::Stop() {
    server->stop();
}

}  // namespace Orbvale::Service::Http
