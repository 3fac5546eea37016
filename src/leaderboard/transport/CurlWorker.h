#pragma once

#include "leaderboard/records/RecordTypes.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace Com::Quarnel::SharedData {

// Carries out HTTP POSTs with libcurl's multi interface on a thread of its own, any number at a
// time. Destroying it abandons whatever is still in flight.
class CurlWorker {
public:
    // The reply body, or nothing and the reason.
    struct Outcome {
        std::optional<Tallyo::Bytes> Reply;
        std::string Failure;
    };
    // Called on the worker thread.
    using Done = std::function<void(Outcome)>;

    CurlWorker();
    ~CurlWorker();
    CurlWorker(const CurlWorker&) = delete;
    CurlWorker& operator=(const CurlWorker&) = delete;

    // The body goes out as it is, with no content type; an answer with an HTTP error status
    // counts as no reply.
    void Post(Tallyo::Bytes body, std::string url, std::int32_t timeoutMilliseconds, Done done);

private:
    struct Request {
        Tallyo::Bytes Body;
        std::string Url;
        std::int32_t TimeoutMilliseconds;
        Done OnDone;
    };

    void Run(std::stop_token stop);

    std::mutex mutex;
    std::deque<Request> queued;
    // libcurl's multi handle; only the worker thread touches it after construction, except to
    // wake it.
    void* multi = nullptr;
    std::jthread thread;
};

}  // namespace Com::Quarnel::SharedData
