/*
 * Writes one error line for a failed component callback, naming the scene, object, component type
 * and callback so the source can be found; it only logs, and the caller supplies the problem text.
 */
#include "engine/core/CallbackGuard.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <spdlog/spdlog.h>

namespace Engine {

void LogCallbackFailure(const Component& component, std::string_view callback,
                        std::string_view problem) {
    const GameObject& object = component.GetGameObject();
    spdlog::error("scene \"{}\": object \"{}\": component \"{}\": {} failed: {}",
                  object.GetScene().GetName(), object.GetName(), component.GetTypeName(), callback,
                  problem);
}

}  // namespace Engine
