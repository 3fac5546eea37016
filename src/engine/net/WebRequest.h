#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct curl_slist;

namespace Engine {

class WebClient;

enum class HttpMethod { Put, Post };

// One HTTP request with a byte body, made by a WebClient and moved on by its Poll. The reply body
// is kept in memory. Destroying a request that is still in flight abandons it.
class WebRequest {
public:
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // True once the request succeeded, failed or timed out; a routine awaits this.
    bool IsDone() const { return done; }

    // The request got no complete reply: no connection, refused, time-out, aborted, or a URL that
    // is not http or https.
    bool IsNetworkError() const { return done && !networkError.empty(); }
    // The service replied with a status of 400 or above.
    bool IsHttpError() const { return done && networkError.empty() && responseCode >= 400; }
    // The reply's HTTP status; 0 while there is none.
    long ResponseCode() const { return responseCode; }
    // The reply body, empty when the reply had none; cleared after a network error.
    const std::vector<std::uint8_t>& ResponseBody() const { return responseBody; }
    // What went wrong on the network, for the log; empty otherwise.
    const std::string& NetworkError() const { return networkError; }

    const std::string& Url() const { return url; }

private:
    friend class WebClient;

    struct EasyHandleCleanup {
        void operator()(void* handle) const;
    };

    WebRequest(WebClient& client, HttpMethod method, std::string url,
               std::vector<std::uint8_t> body, int timeoutMilliseconds, curl_slist* headers);

    // The transfer's handle, for the client's multi handle.
    void* Handle() const { return easyHandle.get(); }
    // The transfer ended with this curl result.
    void Complete(int curlResult);
    // The transfer could not start or was cut off.
    void Fail(const std::string& reason);

    static std::size_t AppendToBody(char* data, std::size_t size, std::size_t count, void* request);

    WebClient* client;
    std::string url;
    std::vector<std::uint8_t> requestBody;
    std::unique_ptr<void, EasyHandleCleanup> easyHandle;
    char errorText[256] = {};

    bool done = false;
    long responseCode = 0;
    std::vector<std::uint8_t> responseBody;
    std::string networkError;
};

}  // namespace Engine
