/*
 * Brings replies from the worker thread back to the thread that asked. PostAsync remembers the
 * calling thread's id; when the worker finishes, it queues a completion under the mutex and wakes
 * the waiting threads. The two dispatch methods take out the completions with their own thread's
 * id and run the callbacks after releasing the lock, so a callback may post or dispatch again.
 */
#include "leaderboard/transport/HttpClientWrapper.h"

#include <spdlog/spdlog.h>

#include <exception>
#include <utility>
#include <vector>

namespace Com::Quarnel::SharedData {

HttpClientWrapper::HttpClientWrapper() : client(std::make_unique<CurlWorker>()) {}

// The worker goes first, so that nothing completes into the queue while it is torn down.
HttpClientWrapper::~HttpClientWrapper() {
    client.reset();
}

void HttpClientWrapper::PostAsync(Tallyo::Bytes bytes, const std::string& url, std::int32_t timeout,
                                  Tallyo::HttpClient::ReplyCallback callback) {
    client->Post(
        std::move(bytes), url, timeout,
        [this, issuer = std::this_thread::get_id(),
         callback = std::move(callback)](CurlWorker::Outcome outcome) mutable {
            if (!outcome.Reply) spdlog::warn("Leaderboard request failed: {}", outcome.Failure);
            {
                const std::lock_guard lock(mutex);
                // Failures are queued too, with an empty Reply, so the issuer's callback learns of
                // them.
                completed.push_back({issuer, std::move(callback), std::move(outcome.Reply)});
            }
            replied.notify_all();
        });
}

std::size_t HttpClientWrapper::DispatchCompleted() {
    std::vector<Completion> mine;
    {
        const std::lock_guard lock(mutex);
        mine = TakeCompletedOfThisThread();
    }
    return Run(mine);
}

std::size_t HttpClientWrapper::WaitAndDispatch(std::chrono::milliseconds maxWait) {
    std::vector<Completion> mine;
    {
        std::unique_lock lock(mutex);
        // The predicate collects as it checks, under the lock. Waiting threads are all notified,
        // and one with nothing of its own goes back to waiting; after maxWait, mine may still be
        // empty and the result is 0.
        replied.wait_for(lock, maxWait, [&] {
            mine = TakeCompletedOfThisThread();
            return !mine.empty();
        });
    }
    return Run(mine);
}

std::vector<HttpClientWrapper::Completion> HttpClientWrapper::TakeCompletedOfThisThread() {
    std::vector<Completion> mine;
    const auto self = std::this_thread::get_id();
    for (auto each = completed.begin(); each != completed.end();) {
        if (each->Issuer == self) {
            mine.push_back(std::move(*each));
            // Erasing returns the next element, so the loop advances in this branch without the
            // increment.
            each = completed.erase(each);
        } else {
            ++each;
        }
    }
    return mine;
}

std::size_t HttpClientWrapper::Run(std::vector<Completion>& completions) {
    for (Completion& completion : completions) {
        // Caught per callback, so one failure does not stop the rest. The count includes it: three
        // completions with the second one throwing still return 3.
        try {
            completion.Callback(std::move(completion.Reply));
        } catch (const std::exception& failure) {
            spdlog::error("Leaderboard reply dropped: {}", failure.what());
        } catch (...) {
            spdlog::error("Leaderboard reply dropped: unknown failure");
        }
    }
    return completions.size();
}

}  // namespace Com::Quarnel::SharedData
