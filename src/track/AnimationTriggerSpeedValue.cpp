/*
 * Compares the length of the ball's velocity with a limit for BallWatchTrigger, which asks only
 * while it holds a ball, so ballBody is set.
 */
#include "track/AnimationTriggerSpeedValue.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Rigidbody.h"

#include <glm/geometric.hpp>

namespace Orbvale {

void AnimationTriggerSpeedValue::Register(Engine::ComponentRegistry& registry) {
    auto type = registry.Add<AnimationTriggerSpeedValue>("AnimationTriggerSpeedValue");
    AddTriggerFields(type).Field("maxSpeed", &AnimationTriggerSpeedValue::maxSpeed);
}

bool AnimationTriggerSpeedValue::ConditionHolds() const {
    return glm::length(ballBody->GetVelocity()) >= maxSpeed;
}

}  // namespace Orbvale
