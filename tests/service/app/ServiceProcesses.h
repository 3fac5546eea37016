#pragma once

#include "engine/support/TemporaryFolder.h"

#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace ServiceTests {

// One orbvale-service process of the build, started with the given arguments, its output in a
// log file; killed with SIGKILL when it is dropped, unless it was stopped before.
class ServiceProcess {
public:
    ServiceProcess(const std::filesystem::path& log, std::vector<std::string> arguments)
        : logFile(log) {
        arguments.insert(arguments.begin(), ORBVALE_SERVICE_EXECUTABLE);
        arguments.push_back("--listen");
        arguments.push_back("127.0.0.1:0");
        child = ::fork();
        if (child < 0) throw std::runtime_error("fork failed");
        if (child == 0) {
            const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
            std::vector<char*> argv;
            for (std::string& argument : arguments) argv.push_back(argument.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        port = AwaitPort();
    }
    ~ServiceProcess() { Kill(); }
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    int Port() const { return port; }
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port); }

    // Gone at once, in the middle of whatever it was doing.
    void Kill() {
        if (child <= 0) return;
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        child = 0;
    }

private:
    // The port it announces once it serves.
    int AwaitPort() const {
        const std::string announcement = "orbvale-service on 127.0.0.1:";
        for (int look = 0; look < 500; ++look) {
            std::ifstream in(logFile);
            const std::string text{std::istreambuf_iterator<char>(in), {}};
            if (const auto at = text.find(announcement); at != std::string::npos) {
                return std::stoi(text.substr(at + announcement.size()));
            }
            if (::waitpid(child, nullptr, WNOHANG) == child) {
                throw std::runtime_error("orbvale-service ended at start: " + text);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        throw std::runtime_error("orbvale-service did not start serving");
    }

    std::filesystem::path logFile;
    pid_t child = 0;
    int port = 0;
};

// A load balancer of the simplest kind: each request goes to the next of the services in turn;
// a service that does not answer is passed over for the next, as a balancer's health check
// would, so a request is answered by some process as long as one is up.
class RoundRobin {
public:
    explicit RoundRobin(std::vector<std::string> origins) : services(std::move(origins)) {
        const auto forward = [this](const httplib::Request& request, httplib::Response& response) {
            for (std::size_t tried = 0; tried < services.size(); ++tried) {
                httplib::Client service(services[next++ % services.size()]);
                service.set_read_timeout(10, 0);
                const auto answer =
                    request.method == "PUT"
                        ? service.Put(request.path, request.body, "application/octet-stream")
                        : service.Post(request.path, request.body, "application/octet-stream");
                if (!answer) continue;
                response.status = answer->status;
                response.set_content(answer->body, answer->get_header_value("Content-Type"));
                return;
            }
            response.status = 502;
        };
        server.Post(".*", forward);
        server.Put(".*", forward);
        port = server.bind_to_any_port("127.0.0.1");
        serving = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~RoundRobin() {
        server.stop();
        serving.join();
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/Tallyo"; }

private:
    const std::vector<std::string> services;
    std::atomic<std::size_t> next{0};
    httplib::Server server;
    int port = 0;
    std::thread serving;
};

}  // namespace ServiceTests
