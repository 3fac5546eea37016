/*
 * Drives HTTP transfers through one curl multi handle, without blocking. Send creates a request
 * and adds its handle, Poll advances the transfers and completes those that ended, and inFlight
 * holds those added but not yet finished. The caller owns each request; the client keeps plain
 * pointers, so a request destroyed early must be taken out through Abandon.
 */
#include "engine/net/WebClient.h"

#include <curl/curl.h>
#include <spdlog/spdlog.h>

#include <stdexcept>
#include <utility>

namespace Engine {
namespace {

void InitialiseCurlOnce() {
    // The static runs curl's global set-up once and keeps its result, so after a failure each
    // later client throws too.
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK) {
        throw std::runtime_error(std::string{"libcurl cannot start: "} +
                                 curl_easy_strerror(result));
    }
}

curl_slist* AppendHeader(curl_slist* list, const char* header) {
    curl_slist* appended = curl_slist_append(list, header);
    if (appended == nullptr) {
        // A failed append leaves the old list untouched, so it is freed here before throwing.
        curl_slist_free_all(list);
        throw std::runtime_error("libcurl cannot build the request headers");
    }
    return appended;
}

}  // namespace

WebClient::WebClient() {
    InitialiseCurlOnce();
    // The service reads the body as raw bytes: curl's form content type would misdescribe it, and
    // "Expect: 100-continue" would hold larger bodies back for a round trip.
    headers = AppendHeader(nullptr, "Content-Type:");
    headers = AppendHeader(headers, "Expect:");
    multiHandle = curl_multi_init();
    if (multiHandle == nullptr) {
        curl_slist_free_all(headers);
        throw std::runtime_error("libcurl cannot make a web client");
    }
}

WebClient::~WebClient() {
    for (WebRequest* request : inFlight) {
        curl_multi_remove_handle(multiHandle, request->Handle());
        // Fail clears the request's client pointer, so its destructor will not call Abandon on a
        // client that is gone.
        request->Fail("the web client was shut down");
    }
    curl_multi_cleanup(multiHandle);
    curl_slist_free_all(headers);
}

std::unique_ptr<WebRequest> WebClient::Send(HttpMethod method, std::string url,
                                            std::vector<std::uint8_t> body,
                                            int timeoutMilliseconds) {
    std::unique_ptr<WebRequest> request{new WebRequest(
        *this, method, std::move(url), std::move(body), timeoutMilliseconds, headers)};
    const CURLMcode added = curl_multi_add_handle(multiHandle, request->Handle());
    if (added != CURLM_OK) {
        // The caller gets a request that is already done with a network error, and it never enters
        // inFlight.
        request->Fail(curl_multi_strerror(added));
        return request;
    }
    inFlight.insert(request.get());
    return request;
}

void WebClient::Poll() {
    int running = 0;
    const CURLMcode performed = curl_multi_perform(multiHandle, &running);
    if (performed != CURLM_OK) {
        spdlog::error("Web requests could not make progress: {}", curl_multi_strerror(performed));
    }

    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multiHandle, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        char* privateData = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &privateData);
        // The request stored its own address as private data when it was built.
        auto* request = reinterpret_cast<WebRequest*>(privateData);
        // The message points into the handle's state, so its result is read before removal.
        const CURLcode result = message->data.result;
        curl_multi_remove_handle(multiHandle, message->easy_handle);
        inFlight.erase(request);
        request->Complete(result);
    }
}

// Runs from the request's destructor, while its curl handle still exists.
void WebClient::Abandon(WebRequest& request) {
    curl_multi_remove_handle(multiHandle, request.Handle());
    inFlight.erase(&request);
}

}  // namespace Engine
