/*
 * Runs HTTP POSTs on one thread around a libcurl multi handle. Post queues a request under the
 * mutex and wakes the thread; Run takes over the queue, turns each request into a Transfer in its
 * own list, drives them together and reports each finished one through OnDone. The list is local
 * to Run and needs no lock, while the queue is shared between threads.
 */
#include "leaderboard/transport/CurlWorker.h"

#include <curl/curl.h>

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace Com::Quarnel::SharedData {

namespace {

// The first status treated as a failure: 404 gives a reason and no reply, while 302 hands over its
// body, as libcurl does not follow redirects unless told to.
constexpr long HttpErrorStatus = 400;
constexpr int PollMilliseconds = 1000;

CURLM* Multi(void* handle) {
    return static_cast<CURLM*>(handle);
}

// One request in flight with the buffers libcurl reads from and writes into.
struct Transfer {
    Tallyo::Bytes Body;
    Tallyo::Bytes Received;
    CurlWorker::Done OnDone;
    CURL* Easy = nullptr;
    curl_slist* Headers = nullptr;

    ~Transfer() {
        curl_slist_free_all(Headers);
        curl_easy_cleanup(Easy);
    }
};

// libcurl may deliver one body in several pieces, so each is appended: 1000 and then 500 bytes
// leave 1500. Returning any other count than the one offered would make libcurl abort the
// transfer.
std::size_t Receive(char* data, std::size_t size, std::size_t count, void* target) {
    auto& received = static_cast<Transfer*>(target)->Received;
    received.insert(received.end(), data, data + size * count);
    return size * count;
}

void EnsureCurlInitialised() {
    static std::once_flag once;
    std::call_once(once, [] {
        // A throw leaves the once flag unset, so the next worker to be constructed tries again.
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            throw std::runtime_error("libcurl could not be initialised");
        }
    });
}

}  // namespace

CurlWorker::CurlWorker() {
    EnsureCurlInitialised();
    multi = curl_multi_init();
    if (multi == nullptr) throw std::runtime_error("libcurl could not create a multi handle");
    // Started last, because Run uses the multi handle at once.
    thread = std::jthread([this](std::stop_token stop) { Run(stop); });
}

CurlWorker::~CurlWorker() {
    // The stop is requested before the wake-up so that the woken loop sees it. The join must come
    // before the cleanup, since Run still takes its transfers off the multi handle on the way out.
    thread.request_stop();
    curl_multi_wakeup(Multi(multi));
    thread.join();
    curl_multi_cleanup(Multi(multi));
}

void CurlWorker::Post(Tallyo::Bytes body, std::string url, std::int32_t timeoutMilliseconds,
                      Done done) {
    {
        const std::lock_guard lock(mutex);
        queued.push_back({std::move(body), std::move(url), timeoutMilliseconds, std::move(done)});
    }
    // Ends a poll in progress, or makes the next one return at once, so the request need not wait
    // out the poll interval.
    curl_multi_wakeup(Multi(multi));
}

void CurlWorker::Run(std::stop_token stop) {
    std::list<Transfer> inFlight;

    const auto start = [&](Request& request) {
        // libcurl keeps pointers to the transfer and its body, so the transfer is placed in the
        // list first; list nodes do not move when others come or go.
        Transfer& transfer = inFlight.emplace_back();
        transfer.Body = std::move(request.Body);
        transfer.OnDone = std::move(request.OnDone);
        transfer.Easy = curl_easy_init();
        if (transfer.Easy == nullptr) {
            transfer.OnDone({std::nullopt, "libcurl could not create a request"});
            inFlight.pop_back();
            return;
        }
        // libcurl would add a form content type and, for larger bodies, wait for a 100
        // Continue; the service gets neither.
        transfer.Headers = curl_slist_append(nullptr, "Content-Type:");
        transfer.Headers = curl_slist_append(transfer.Headers, "Expect:");
        CURL* easy = transfer.Easy;
        curl_easy_setopt(easy, CURLOPT_URL, request.Url.c_str());
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.Body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(transfer.Body.size()));
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.Headers);
        // libcurl takes 0 to mean no time limit.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.TimeoutMilliseconds));
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Receive);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
        curl_multi_add_handle(Multi(multi), easy);
    };

    const auto finish = [&](CURL* easy, CURLcode result) {
        Transfer* transfer = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        curl_multi_remove_handle(Multi(multi), easy);
        Outcome outcome;
        // Checked before the status, which can still be 0 when no answer arrived.
        if (result != CURLE_OK) {
            outcome.Failure = curl_easy_strerror(result);
        } else if (status >= HttpErrorStatus) {
            outcome.Failure = "HTTP status " + std::to_string(status);
        } else {
            outcome.Reply = std::move(transfer->Received);
        }
        transfer->OnDone(std::move(outcome));
        // Found by address; removing the node also frees the easy handle and the headers, so this
        // comes after the callback and after the handle has left the multi handle.
        inFlight.remove_if([&](const Transfer& each) { return &each == transfer; });
    };

    while (!stop.stop_requested()) {
        std::deque<Request> starting;
        {
            const std::lock_guard lock(mutex);
            // Taking the whole queue in one swap keeps the lock away from the set-up and the
            // callbacks, so an OnDone may call Post without a deadlock.
            starting.swap(queued);
        }
        for (Request& request : starting) start(request);

        int running = 0;
        curl_multi_perform(Multi(multi), &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(Multi(multi), &left)) {
            if (message->msg == CURLMSG_DONE) finish(message->easy_handle, message->data.result);
        }
        curl_multi_poll(Multi(multi), nullptr, 0, PollMilliseconds, nullptr);
    }
    // An easy handle must leave the multi handle before it is cleaned up, which happens when the
    // list is destroyed just after this.
    for (Transfer& transfer : inFlight) curl_multi_remove_handle(Multi(multi), transfer.Easy);
}

}  // namespace Com::Quarnel::SharedData
