/*
 * Asks the current scene, once in Start, to keep this object when other scenes load.
 */
#include "ui/DontDestroy.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"

namespace Orbvale {

void DontDestroy::Register(Engine::ComponentRegistry& registry) {
    registry.Add<DontDestroy>("DontDestroy");
}

void DontDestroy::Start() {
    GetScene().KeepAcrossLoads(GetGameObject());
}

}  // namespace Orbvale
