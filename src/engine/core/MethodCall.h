#pragma once

#include "engine/core/Ref.h"

#include <functional>
#include <string>

namespace Engine {

class Component;

// A method of a component bound by name from scene data, with its argument, e.g. a button's
// click handler:
//     "onClick": [{"object": "Menu", "method": "LoadLevel", "argument": "Level1"}]
// The method must be registered with its component type (ComponentTypeBuilder::Method).
class MethodCall {
public:
    MethodCall() = default;
    MethodCall(Component& target, std::string methodName, std::function<void(Component&)> call);

    // Calls the method; an exception is logged and contained like any component callback.
    // Does nothing once the target component has been destroyed.
    void Invoke() const;

    Component* GetTarget() const { return target.Get(); }
    const std::string& GetMethodName() const { return methodName; }

private:
    Ref<Component> target;
    std::string methodName;
    std::function<void(Component&)> call;
};

}  // namespace Engine
