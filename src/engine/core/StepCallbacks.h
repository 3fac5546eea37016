#pragma once

#include <concepts>

namespace Engine {

class Component;

namespace StepCallbackDetail {

// T leaves the callback to Component: naming it on T names Component's own member. One that
// cannot be named from here (a private override) is defined below Component.
using Inherited = void (Component::*)();
template <class T>
concept InheritsFixedUpdate = requires {
    { &T::FixedUpdate } -> std::same_as<Inherited>;
};
template <class T>
concept InheritsUpdate = requires {
    { &T::Update } -> std::same_as<Inherited>;
};
template <class T>
concept InheritsLateUpdate = requires {
    { &T::LateUpdate } -> std::same_as<Inherited>;
};

}  // namespace StepCallbackDetail

// Which of the per-step callbacks a component has work in. The scene calls a component only in
// these, so one with nothing to do in a fixed step costs nothing there. A component whose type is
// not known where it is attached is called in all three.
struct StepCallbacks {
    bool fixedUpdate = true;
    bool update = true;
    bool lateUpdate = true;

    // Those that T defines itself or inherits from a class between it and Component.
    template <class T>
    static constexpr StepCallbacks Of() {
        using namespace StepCallbackDetail;
        return {!InheritsFixedUpdate<T>, !InheritsUpdate<T>, !InheritsLateUpdate<T>};
    }
};

}  // namespace Engine
