/*
 * Passes a component's requests along its owner chain: object, scene, then the runtime, which
 * gives the clock and the routine scheduler. The getters and the two stop calls follow the object
 * pointer unchecked, so that pointer must be set; SetEnabled, IsActiveAndEnabled and StartRoutine
 * test it first.
 */
#include "engine/core/Component.h"

#include "engine/core/RoutineScheduler.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <spdlog/spdlog.h>

namespace Engine {

Transform& Component::GetTransform() const {
    return gameObject->GetTransform();
}

Scene& Component::GetScene() const {
    return gameObject->GetScene();
}

Runtime& Component::GetRuntime() const {
    return GetScene().GetRuntime();
}

Time& Component::GetTime() const {
    return GetRuntime().GetTime();
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    // Before attachment only the flag changes and the scene hears nothing.
    if (gameObject && gameObject->attached) GetScene().Refresh(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled && gameObject && gameObject->IsActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // The null test must stay first, since later terms dereference the pointer. The component's
    // own enabled flag is not consulted here.
    if (!gameObject || !gameObject->attached || !gameObject->IsActiveInHierarchy() ||
        destroyRequested || gameObject->IsDestroyRequested()) {
        spdlog::error(
            "object \"{}\": component \"{}\": a routine cannot start on an inactive or "
            "destroyed object",
            gameObject ? gameObject->GetName() : "", typeName);
        return {};
    }
    return GetRuntime().GetRoutines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& routine) {
    GetRuntime().GetRoutines().Stop(routine);
}

void Component::StopAllRoutines() {
    GetRuntime().GetRoutines().StopAll(*this);
}

}  // namespace Engine
