#pragma once

#include "engine/net/WebRequest.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

struct curl_slist;

namespace Engine {

// Runs any number of web requests at once without threads: Poll, called once per frame on the
// main thread, moves every transfer on as far as it can without waiting and marks the ones that
// ended. Requests must not outlive their client's Poll calls to complete; a client destroyed
// first ends them as network errors.
class WebClient {
public:
    WebClient();
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Starts a request; the body is sent as it stands, with no content type. A time-out of 0 or
    // less means none.
    std::unique_ptr<WebRequest> Send(HttpMethod method, std::string url,
                                     std::vector<std::uint8_t> body, int timeoutMilliseconds);
    std::unique_ptr<WebRequest> Put(std::string url, std::vector<std::uint8_t> body,
                                    int timeoutMilliseconds) {
        return Send(HttpMethod::Put, std::move(url), std::move(body), timeoutMilliseconds);
    }
    std::unique_ptr<WebRequest> Post(std::string url, std::vector<std::uint8_t> body,
                                     int timeoutMilliseconds) {
        return Send(HttpMethod::Post, std::move(url), std::move(body), timeoutMilliseconds);
    }

    void Poll();

    std::size_t InFlight() const { return inFlight.size(); }

private:
    friend class WebRequest;

    // The request is destroyed while in flight.
    void Abandon(WebRequest& request);

    void* multiHandle;
    // Shared by every request: removes the headers curl would add on its own.
    curl_slist* headers = nullptr;
    std::unordered_set<WebRequest*> inFlight;
};

}  // namespace Engine
