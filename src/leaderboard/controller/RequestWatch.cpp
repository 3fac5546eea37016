/*
 * Times a request by checking a steady clock once a frame, with a counter that tells a stale
 * routine from the live one. Begin and End both raise the counter, so an earlier routine finishes
 * without calling back.
 */
#include "leaderboard/controller/RequestWatch.h"

#include <chrono>
#include <utility>

namespace Com::Quarnel::Tallyo::HttpClient {

void RequestWatch::Begin(Engine::Component& owner, std::int32_t timeoutMilliseconds,
                         std::function<void()> noAnswer) {
    onNoAnswer = std::move(noAnswer);
    outstanding = true;
    // A time-out of 5000 waits 10000 ms; widening before doubling avoids 32-bit overflow.
    owner.StartRoutine(Watch(++current, 2 * static_cast<std::int64_t>(timeoutMilliseconds)));
}

void RequestWatch::End() {
    outstanding = false;
    ++current;
}

Engine::Routine RequestWatch::Watch(std::uint64_t request, std::int64_t waitMilliseconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
    while (request == current && std::chrono::steady_clock::now() < deadline)
        co_await Engine::NextFrame{};
    if (request != current) co_return;
    // Runs before the callback, which therefore sees IsOutstanding() return false.
    End();
    if (onNoAnswer) onNoAnswer();
}

}  // namespace Com::Quarnel::Tallyo::HttpClient
