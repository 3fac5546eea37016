#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>

namespace Com::Quarnel::Tallyo::HttpClient {

// Guards one outstanding leaderboard request against a reply that never comes: the transport
// drops a reply it cannot read, and the client then raises nothing at all. Twice the request's
// time-out after Begin, unless End came first, the owner is told, so that no screen or run
// waits for ever. It counts real time, so a paused game (time scale 0) still gets its answer.
class RequestWatch {
public:
    // Starts watching on owner's routines; a request already watched is forgotten.
    void Begin(Engine::Component& owner, std::int32_t timeoutMilliseconds,
               std::function<void()> onNoAnswer);
    // The request was answered in some way (a reply, a time-out, a failure).
    void End();
    bool IsOutstanding() const { return outstanding; }

private:
    Engine::Routine Watch(std::uint64_t request, std::int64_t waitMilliseconds);

    std::function<void()> onNoAnswer;
    std::uint64_t current = 0;
    bool outstanding = false;
};

}  // namespace Com::Quarnel::Tallyo::HttpClient
