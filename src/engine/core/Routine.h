#pragma once

#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace Engine {

struct RoutineState;

// Resume after this many seconds of scaled game time (never while the time scale is 0).
struct WaitForSeconds {
    float seconds;
};
// Resume in the next frame, after Update.
struct NextFrame {};
// Resume at the end of the frame, after rendering.
struct EndOfFrame {};
// Resume after Update in the first frame in which the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
};
// Anything with IsDone() (a web request, an asynchronous load) can be awaited directly:
// `co_await request;` resumes after Update in the first frame in which it is done. The awaited
// object must outlive the wait.
template <class T>
concept Completable = requires(const T& operation) {
    { operation.IsDone() } -> std::convertible_to<bool>;
};

// What a suspended routine waits for; internal to the awaiters and the scheduler.
struct RoutineWait {
    enum class Kind { Seconds, NextFrame, EndOfFrame, Until } kind;
    float seconds = 0.0f;
    std::function<bool()> condition;
};

// An engine-scheduled routine: a coroutine owned by a component and resumed by the frame loop.
//
//     Engine::Routine SessionManager::RaceCountDown(float step) {
//         for (int n = countDown; n > 0; --n) { ...; co_await Engine::WaitForSeconds{step}; }
//     }
//     raceCountDown = StartRoutine(RaceCountDown(1));
//
// Awaiting another Routine runs it to its end as part of this one.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle) handle.destroy();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }

    struct WaitAwaiter {
        RoutineWait wait;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle suspended) noexcept;
        void await_resume() const noexcept {}
    };

    // Owns the awaited routine's frame, so destroying the outer routine destroys it too.
    struct ChildAwaiter {
        Handle child;
        explicit ChildAwaiter(Handle child) : child(child) {}
        ChildAwaiter(ChildAwaiter&& other) noexcept : child(std::exchange(other.child, {})) {}
        ChildAwaiter(const ChildAwaiter&) = delete;
        ChildAwaiter& operator=(const ChildAwaiter&) = delete;
        ChildAwaiter& operator=(ChildAwaiter&&) = delete;
        ~ChildAwaiter() {
            if (child) child.destroy();
        }
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> parent;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        WaitAwaiter await_transform(WaitForSeconds wait) {
            return {{RoutineWait::Kind::Seconds, wait.seconds, {}}};
        }
        WaitAwaiter await_transform(NextFrame) { return {{RoutineWait::Kind::NextFrame, 0, {}}}; }
        WaitAwaiter await_transform(EndOfFrame) { return {{RoutineWait::Kind::EndOfFrame, 0, {}}}; }
        WaitAwaiter await_transform(WaitUntil wait) {
            return {{RoutineWait::Kind::Until, 0, std::move(wait.condition)}};
        }
        template <Completable T>
        WaitAwaiter await_transform(T& operation) {
            return {{RoutineWait::Kind::Until, 0, [&operation] { return operation.IsDone(); }}};
        }
        ChildAwaiter await_transform(Routine&& child) {
            return ChildAwaiter(std::exchange(child.handle, {}));
        }
    };

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : handle(handle) {}

    Handle handle;
};

// Names one started routine; empty when the routine could not start. Stop it through the
// component that started it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state(std::move(state)) {}

    // Started and neither finished, failed nor stopped.
    bool IsRunning() const;

private:
    friend class RoutineScheduler;
    std::weak_ptr<RoutineState> state;
};

}  // namespace Engine
