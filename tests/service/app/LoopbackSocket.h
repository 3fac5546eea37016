#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace ServiceTests {

// A TCP connection to the service from a loopback address of its own (every 127.x.y.z is the
// machine itself), so that one process can play many peers: slow clients, floods, bystanders.
class LoopbackSocket {
public:
    LoopbackSocket(const std::string& from, int port)
        : descriptor(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from.c_str(), &local.sin_addr);
        ::bind(descriptor, reinterpret_cast<sockaddr*>(&local), sizeof local);
        sockaddr_in service{};
        service.sin_family = AF_INET;
        service.sin_port = htons(static_cast<std::uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &service.sin_addr);
        connected =
            ::connect(descriptor, reinterpret_cast<sockaddr*>(&service), sizeof service) == 0;
    }
    ~LoopbackSocket() { ::close(descriptor); }
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;

    bool Connected() const { return connected; }

    // False when the service took none of it: it has closed the connection.
    bool Send(std::string_view bytes) {
        return ::send(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL) > 0;
    }

    // Whether the service has closed the connection by now, without waiting; what it sent is
    // dropped.
    bool Closed() {
        pollfd ready{descriptor, POLLIN, 0};
        char buffer[1024];
        return ::poll(&ready, 1, 0) > 0 &&
               ::recv(descriptor, buffer, sizeof buffer, MSG_DONTWAIT) <= 0;
    }

    // What the service sent before closing, or before wait ran out; whether it closed.
    bool ClosedWithin(std::chrono::milliseconds wait, std::string* received = nullptr) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd ready{descriptor, POLLIN, 0};
            if (::poll(&ready, 1, 20) <= 0) continue;
            char buffer[4096];
            const auto got = ::recv(descriptor, buffer, sizeof buffer, 0);
            if (got <= 0) return true;
            if (received) received->append(buffer, static_cast<std::size_t>(got));
        }
        return false;
    }

private:
    int descriptor;
    bool connected = false;
};

}  // namespace ServiceTests
