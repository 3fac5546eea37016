#include "engine/net/WebRequest.h"

#include "engine/net/WebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Engine {
namespace {

// The URL may come from a file beside the game, so curl must not be talked into reading local
// files or speaking another protocol.
constexpr const char* AllowedProtocols = "http,https";

template <typename Value>
void SetOption(CURL* handle, CURLoption option, Value value) {
    if (curl_easy_setopt(handle, option, value) != CURLE_OK) {
        throw std::runtime_error("libcurl refused a web request option");
    }
}

}  // namespace

void WebRequest::EasyHandleCleanup::operator()(void* handle) const {
    curl_easy_cleanup(handle);
}

WebRequest::WebRequest(WebClient& client, HttpMethod method, std::string url,
                       std::vector<std::uint8_t> body, int timeoutMilliseconds, curl_slist* headers)
    : client(&client),
      url(std::move(url)),
      requestBody(std::move(body)),
      easyHandle(curl_easy_init()) {
    CURL* handle = easyHandle.get();
    if (handle == nullptr) throw std::runtime_error("libcurl cannot make a web request");

    SetOption(handle, CURLOPT_URL, this->url.c_str());
    SetOption(handle, CURLOPT_PROTOCOLS_STR, AllowedProtocols);
    SetOption(handle, CURLOPT_CUSTOMREQUEST, method == HttpMethod::Put ? "PUT" : "POST");
    // An empty body still needs a valid pointer, or curl would read the body from stdin.
    static const char emptyBody[] = "";
    SetOption(handle, CURLOPT_POSTFIELDS,
              requestBody.empty() ? emptyBody : reinterpret_cast<const char*>(requestBody.data()));
    SetOption(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requestBody.size()));
    SetOption(handle, CURLOPT_HTTPHEADER, headers);
    SetOption(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(timeoutMilliseconds, 0)));
    // Signals would reach the game's main thread; curl's own resolver thread needs none.
    SetOption(handle, CURLOPT_NOSIGNAL, 1L);
    SetOption(handle, CURLOPT_WRITEFUNCTION, &WebRequest::AppendToBody);
    SetOption(handle, CURLOPT_WRITEDATA, this);
    SetOption(handle, CURLOPT_ERRORBUFFER, errorText);
    SetOption(handle, CURLOPT_PRIVATE, this);
}

WebRequest::~WebRequest() {
    if (client != nullptr) client->Abandon(*this);
}

void WebRequest::Complete(int curlResult) {
    if (curlResult != CURLE_OK) {
        // The error buffer has the details (host, time-out); the plain text is the fallback.
        Fail(errorText[0] != '\0' ? errorText
                                  : curl_easy_strerror(static_cast<CURLcode>(curlResult)));
        return;
    }
    client = nullptr;
    done = true;
    curl_easy_getinfo(easyHandle.get(), CURLINFO_RESPONSE_CODE, &responseCode);
}

void WebRequest::Fail(const std::string& reason) {
    client = nullptr;
    done = true;
    networkError = url + ": " + reason;
    // A partial body is no reply.
    responseBody.clear();
}

std::size_t WebRequest::AppendToBody(char* data, std::size_t size, std::size_t count,
                                     void* request) {
    auto& body = static_cast<WebRequest*>(request)->responseBody;
    body.insert(body.end(), data, data + size * count);
    return size * count;
}

}  // namespace Engine
