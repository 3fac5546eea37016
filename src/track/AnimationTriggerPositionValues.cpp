/*
 * Supplies the position test that BallWatchTrigger makes in its fixed step, with bounds set from
 * scene files.
 */
#include "track/AnimationTriggerPositionValues.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"

namespace Orbvale {

void AnimationTriggerPositionValues::Register(Engine::ComponentRegistry& registry) {
    auto type = registry.Add<AnimationTriggerPositionValues>("AnimationTriggerPositionValues");
    AddTriggerFields(type)
        .Field("lowerX", &AnimationTriggerPositionValues::lowerX)
        .Field("upperX", &AnimationTriggerPositionValues::upperX)
        .Field("lowerY", &AnimationTriggerPositionValues::lowerY)
        .Field("upperY", &AnimationTriggerPositionValues::upperY)
        .Field("lowerZ", &AnimationTriggerPositionValues::lowerZ)
        .Field("upperZ", &AnimationTriggerPositionValues::upperZ);
}

// Needs ballTransform to be set; FixedUpdate ensures this by asking only while it holds a ball.
bool AnimationTriggerPositionValues::ConditionHolds() const {
    const Engine::Vector3 p = ballTransform->GetPosition();
    // With lowerY 0 and upperY 10, a ball at y = 10 fails the strict comparison, so the condition
    // holds.
    const bool inside = p.x > lowerX && p.x < upperX && p.y > lowerY && p.y < upperY &&
                        p.z > lowerZ && p.z < upperZ;
    return !inside;
}

}  // namespace Orbvale
