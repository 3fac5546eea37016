#pragma once

#include "leaderboard/transport/HttpClientWrapper.h"

#include <chrono>
#include <cstddef>

namespace LeaderboardTesting {

// Runs reply callbacks on this thread until count of them have run; false when five seconds
// pass first.
inline bool DispatchReplies(Com::Quarnel::SharedData::HttpClientWrapper& client,
                            std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::size_t ran = 0;
    while (ran < count && std::chrono::steady_clock::now() < deadline) {
        ran += client.WaitAndDispatch(std::chrono::milliseconds(50));
    }
    return ran == count;
}

}  // namespace LeaderboardTesting
