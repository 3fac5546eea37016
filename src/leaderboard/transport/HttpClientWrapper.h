#pragma once

#include "leaderboard/client/IHttpClientWrapper.h"
#include "leaderboard/records/RecordTypes.h"
#include "leaderboard/transport/ClientWrapper.h"
#include "leaderboard/transport/CurlWorker.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Com::Quarnel::SharedData {

// A transport without the engine: each request is a POST carried out by libcurl on a worker
// thread that the wrapper owns. Replies wait until the thread that issued the request collects
// them with DispatchCompleted or WaitAndDispatch, so every callback runs on that thread.
//
// The callback gets the reply body of a 2xx or 3xx answer (an empty body as an empty array) and
// nothing for a failed connection, a time-out or an HTTP error status. A failure raised by a
// callback is logged and the reply dropped. Requests still in flight when the wrapper is
// destroyed are abandoned and their callbacks never run.
class HttpClientWrapper : public Tallyo::HttpClient::ClientWrapper {
public:
    HttpClientWrapper();
    ~HttpClientWrapper() override;
    HttpClientWrapper(const HttpClientWrapper&) = delete;
    HttpClientWrapper& operator=(const HttpClientWrapper&) = delete;

    using ClientWrapper::PostAsync;
    // Returns at once; timeout is in milliseconds and covers the whole request.
    void PostAsync(Tallyo::Bytes bytes, const std::string& url, std::int32_t timeout,
                   Tallyo::HttpClient::ReplyCallback callback) override;

    // Runs the callbacks of the calling thread's finished requests; returns how many ran.
    std::size_t DispatchCompleted();
    // Waits up to maxWait for at least one of the calling thread's requests to finish, then
    // dispatches as DispatchCompleted does.
    std::size_t WaitAndDispatch(std::chrono::milliseconds maxWait);

private:
    struct Completion {
        std::thread::id Issuer;
        Tallyo::HttpClient::ReplyCallback Callback;
        std::optional<Tallyo::Bytes> Reply;
    };

    // Called with the mutex held.
    std::vector<Completion> TakeCompletedOfThisThread();
    static std::size_t Run(std::vector<Completion>& completions);

    std::mutex mutex;
    std::condition_variable replied;
    std::deque<Completion> completed;
    std::unique_ptr<CurlWorker> client;
};

}  // namespace Com::Quarnel::SharedData
