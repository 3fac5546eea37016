#pragma once

#include "engine/core/Routine.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

namespace Engine {

class Component;
class RoutineScheduler;
class Time;

// One started routine: its outermost coroutine, the innermost one to resume, and its wait.
struct RoutineState {
    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;
    Routine::Handle root;
    std::coroutine_handle<> current;
    RoutineWait wait{RoutineWait::Kind::NextFrame, 0.0f, {}};
    std::int64_t dueNanoseconds = 0;
    std::int64_t queuedFrame = 0;
    std::uint64_t queuedPhase = 0;
    std::exception_ptr failure;
    bool running = false;
    bool completed = false;  // returned from its body
    bool ended = false;      // completed, failed or stopped; frames destroyed
    bool stopRequested = false;
};

// Resumes routines in the frame phases where their waits end, in the order they were started.
// A routine that suspends during a phase is looked at again in the next phase at the earliest.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time(&time) {}
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Component& owner);

    // After Update: waits for seconds, for the next frame and for conditions.
    void ResumeFrameWaits();
    // After rendering.
    void ResumeEndOfFrame();

    // Called by the awaiters when a routine suspends.
    void Queue(RoutineState& state);

private:
    void ResumeDue(bool endOfFrame);
    void Resume(const std::shared_ptr<RoutineState>& state);
    void End(RoutineState& state);
    bool IsDue(RoutineState& state, bool endOfFrame);

    const Time* time;
    std::vector<std::shared_ptr<RoutineState>> routines;
    std::uint64_t phase = 0;
};

}  // namespace Engine
