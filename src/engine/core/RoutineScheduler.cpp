/*
 * Runs coroutines from the frame loop. Start resumes a routine at once; at a wait the awaiter
 * calls Queue, which notes the phase, frame and due time, and later ResumeDue passes test these in
 * IsDue and resume what is ready. Resume and IsDue log failures, and a finished, failed or stopped
 * routine goes through End, which destroys its frames. Its list entry stays until the end of a
 * ResumeDue pass, so loops over the list can go by index.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/CallbackGuard.h"
#include "engine/core/Time.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {

namespace {

std::string Describe(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown exception";
    }
}

constexpr double WaitResolutionsPerSecond = 1e6;
constexpr std::int64_t NanosecondsPerWaitResolution = 1000;
// 1e9 s makes 1e18 ns, well inside the 64-bit limit of about 9.2e18, which leaves room for the
// clock value that Queue adds.
constexpr float LongestWaitSeconds = 1e9f;

std::int64_t WaitNanoseconds(float seconds) {
    // Negative or not-a-number waits end at the next opportunity. Rounding to whole
    // microseconds makes a wait of 0.1f end after exactly five 0.02 s steps, not six.
    if (!(seconds > 0.0f)) return 0;
    const double clamped = std::min(seconds, LongestWaitSeconds);
    // 0.1f is slightly above 0.1: times 1e6 it rounds to 100000 microseconds, or 100000000 ns,
    // which is exactly five steps of 20000000 ns.
    return std::llround(clamped * WaitResolutionsPerSecond) * NanosecondsPerWaitResolution;
}

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    for (const auto& state : routines)
        if (!state->ended) End(*state);
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    auto state = std::make_shared<RoutineState>();
    state->scheduler = this;
    state->owner = &owner;
    // Takes the frame over, as the Routine parameter's destructor would otherwise destroy it.
    state->root = std::exchange(routine.handle, {});
    state->root.promise().state = state.get();
    state->current = state->root;
    routines.push_back(state);
    Resume(state);
    return RoutineHandle(state);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    const auto state = handle.state.lock();
    if (!state || state->ended) return;
    // A coroutine may not be destroyed while it executes, so one that stops itself is left for
    // Resume to end.
    if (state->running)
        state->stopRequested = true;  // ended as soon as it suspends
    else
        End(*state);
}

void RoutineScheduler::StopAll(const Component& owner) {
    // Index loop: ending a routine runs destructors that may start or stop others.
    for (std::size_t i = 0; i < routines.size(); ++i) {
        const std::shared_ptr<RoutineState> state = routines[i];
        if (state->owner != &owner || state->ended) continue;
        if (state->running)
            state->stopRequested = true;
        else
            End(*state);
    }
}

void RoutineScheduler::Queue(RoutineState& state) {
    state.queuedPhase = phase;
    state.queuedFrame = time->GetFrameCount();
    if (state.wait.kind == RoutineWait::Kind::Seconds)
        state.dueNanoseconds = time->GetTimeNanoseconds() + WaitNanoseconds(state.wait.seconds);
}

void RoutineScheduler::ResumeFrameWaits() {
    ResumeDue(false);
}

void RoutineScheduler::ResumeEndOfFrame() {
    ResumeDue(true);
}

void RoutineScheduler::ResumeDue(bool endOfFrame) {
    ++phase;
    // Index loop: a resumed routine may start others, which join the end of the list.
    for (std::size_t i = 0; i < routines.size(); ++i) {
        // A copy, since a routine started during Resume can reallocate the list.
        const std::shared_ptr<RoutineState> state = routines[i];
        if (IsDue(*state, endOfFrame)) Resume(state);
    }
    std::erase_if(routines, [](const auto& state) { return state->ended; });
}

bool RoutineScheduler::IsDue(RoutineState& state, bool endOfFrame) {
    if (state.ended || state.running || state.queuedPhase == phase) return false;
    switch (state.wait.kind) {
        case RoutineWait::Kind::EndOfFrame:
            return endOfFrame;
        case RoutineWait::Kind::Seconds:
            return !endOfFrame && time->GetTimeNanoseconds() >= state.dueNanoseconds;
        case RoutineWait::Kind::NextFrame:
            // The phase test alone is not enough: a wait queued during Update of frame 7 meets a
            // new phase in that same frame, yet must hold until frame 8.
            return !endOfFrame && time->GetFrameCount() > state.queuedFrame;
        case RoutineWait::Kind::Until:
            if (endOfFrame) return false;
            try {
                return state.wait.condition();
            } catch (...) {
                LogCallbackFailure(*state.owner, "routine condition",
                                   Describe(std::current_exception()));
                End(state);
                return false;
            }
    }
    return false;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    state->running = true;
    state->current.resume();
    state->running = false;
    if (state->failure) LogCallbackFailure(*state->owner, "routine", Describe(state->failure));
    if (state->failure || state->completed || state->stopRequested) End(*state);
}

void RoutineScheduler::End(RoutineState& state) {
    // Set first, because destructors run by destroy may call Stop or StopAll, which must then skip
    // this routine.
    state.ended = true;
    // Destroying the outermost frame destroys the awaited inner ones it owns.
    if (auto root = std::exchange(state.root, {})) root.destroy();
    state.current = {};
    state.wait.condition = nullptr;
}

}  // namespace Engine
