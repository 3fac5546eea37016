/*
 * Replaces the target and its rigidbody together, so they stay a pair; a null target clears both.
 */
#include "camera/AbstractTargetFollower.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace Orbvale {

void AbstractTargetFollower::SetTarget(Engine::Transform* newTarget) {
    target = newTarget;
    targetRigidbody = target ? target->GetGameObject().GetComponent<Engine::Rigidbody>() : nullptr;
}

}  // namespace Orbvale
