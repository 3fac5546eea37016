/*
 * Passes control between a routine, the routines it awaits and the scheduler. One RoutineState is
 * shared by the whole chain of frames, and its current handle names the innermost one, which the
 * scheduler resumes.
 */
#include "engine/core/Routine.h"

#include "engine/core/RoutineScheduler.h"

namespace Engine {

void Routine::WaitAwaiter::await_suspend(Handle suspended) noexcept {
    RoutineState& state = *suspended.promise().state;
    state.current = suspended;
    state.wait = std::move(wait);
    state.scheduler->Queue(state);
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& promise = child.promise();
    promise.state = parent.promise().state;
    promise.parent = parent;
    promise.state->current = child;
    return child;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    promise_type& promise = finished.promise();
    RoutineState& state = *promise.state;
    // A failure in a child stops here too: its parents are not resumed, and control returns to the
    // scheduler's Resume, which logs it and ends the chain.
    if (state.failure) return std::noop_coroutine();
    if (!promise.parent) {
        state.completed = true;
        return std::noop_coroutine();
    }
    // The parent destroys this frame when its co_await of the child ends.
    state.current = promise.parent;
    return promise.parent;
}

void Routine::promise_type::unhandled_exception() noexcept {
    state->failure = std::current_exception();
}

bool RoutineHandle::IsRunning() const {
    const auto locked = state.lock();
    return locked && !locked->ended && !locked->stopRequested;
}

}  // namespace Engine
