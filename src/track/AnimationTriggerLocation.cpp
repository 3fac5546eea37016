/*
 * Starts the inherited animations when a collider of the ball enters and ends them when it leaves;
 * colliders for which BallOf gives null are ignored.
 */
#include "track/AnimationTriggerLocation.h"

#include "ball/BallOf.h"
#include "engine/core/ComponentRegistry.h"

namespace Orbvale {

void AnimationTriggerLocation::Register(Engine::ComponentRegistry& registry) {
    auto type = registry.Add<AnimationTriggerLocation>("AnimationTriggerLocation");
    AddTriggerFields(type);
}

void AnimationTriggerLocation::OnTriggerEnter(Engine::Collider& other) {
    if (BallOf(other)) StartAnimations();
}

void AnimationTriggerLocation::OnTriggerExit(Engine::Collider& other) {
    if (BallOf(other)) EndAnimations();
}

}  // namespace Orbvale
