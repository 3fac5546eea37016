#pragma once

#include <exception>
#include <string_view>

namespace Engine {

class Component;

// Logs a failure inside a component callback with its scene, object and component.
void LogCallbackFailure(const Component& component, std::string_view callback,
                        std::string_view problem);

// Runs one component callback. An exception ends only this callback: it is logged with the
// scene, object and component, and false is returned. The physics module calls contact
// callbacks through it:
//     Engine::InvokeGuarded(component, "OnTriggerEnter", [&] { component.OnTriggerEnter(other); });
template <class F>
bool InvokeGuarded(Component& component, std::string_view callback, F&& call) noexcept {
    try {
        call();
        return true;
    } catch (const std::exception& error) {
        LogCallbackFailure(component, callback, error.what());
    } catch (...) {
        LogCallbackFailure(component, callback, "unknown exception");
    }
    return false;
}

}  // namespace Engine
