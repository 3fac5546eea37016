#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// Ends one event subscription when it is reset or destroyed. Safe to outlive its event.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<void> eventState, std::uint64_t id,
                 void (*unsubscribe)(void*, std::uint64_t))
        : eventState(std::move(eventState)), id(id), unsubscribe(unsubscribe) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            eventState = std::move(other.eventState);
            id = std::exchange(other.id, 0);
            unsubscribe = other.unsubscribe;
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto state = eventState.lock()) unsubscribe(state.get(), id);
        eventState.reset();
        id = 0;
    }

    bool IsActive() const { return !eventState.expired() && id != 0; }

private:
    std::weak_ptr<void> eventState;
    std::uint64_t id = 0;
    void (*unsubscribe)(void*, std::uint64_t) = nullptr;
};

// A multicast event. Handlers run in subscription order. A handler added while the event is
// being raised first runs on the next raise; one removed while it is raised does not run again.
// An exception from a handler propagates to the caller of Invoke, as a delegate call would.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : state(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        const std::uint64_t id = ++state->lastId;
        state->entries.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return Subscription(state, id, &Unsubscribe);
    }

    void Invoke(Args... args) const {
        // Keep the state alive even if a handler destroys the object that owns this event.
        const std::shared_ptr<State> keep = state;
        ++keep->invoking;
        const std::size_t count = keep->entries.size();
        try {
            for (std::size_t i = 0; i < count; ++i) {
                // Copying the pointer keeps the handler alive if it unsubscribes itself.
                const std::shared_ptr<Handler> handler = keep->entries[i].handler;
                if (handler) (*handler)(args...);
            }
        } catch (...) {
            EndInvoke(*keep);
            throw;
        }
        EndInvoke(*keep);
    }

    bool HasSubscribers() const {
        for (const Entry& entry : state->entries)
            if (entry.handler) return true;
        return false;
    }

private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<Handler> handler;
    };
    struct State {
        std::vector<Entry> entries;
        std::uint64_t lastId = 0;
        int invoking = 0;
    };

    static void Unsubscribe(void* raw, std::uint64_t id) {
        auto& s = *static_cast<State*>(raw);
        for (Entry& entry : s.entries)
            if (entry.id == id) entry.handler.reset();
        if (s.invoking == 0) Compact(s);
    }

    static void EndInvoke(State& s) {
        if (--s.invoking == 0) Compact(s);
    }

    static void Compact(State& s) {
        std::erase_if(s.entries, [](const Entry& entry) { return !entry.handler; });
    }

    std::shared_ptr<State> state;
};

}  // namespace Engine
