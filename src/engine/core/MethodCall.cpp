/*
 * Holds a component method call as a closure and runs it through InvokeGuarded, skipping it when
 * the target is gone or, as after default construction, no closure is set.
 */
#include "engine/core/MethodCall.h"

#include "engine/core/CallbackGuard.h"
#include "engine/core/Component.h"

#include <utility>

namespace Engine {

MethodCall::MethodCall(Component& target, std::string methodName,
                       std::function<void(Component&)> call)
    : target(&target), methodName(std::move(methodName)), call(std::move(call)) {}

void MethodCall::Invoke() const {
    Component* component = target.Get();
    if (!component || !call) return;
    InvokeGuarded(*component, methodName, [&] { call(*component); });
}

}  // namespace Engine
