#pragma once

#include "track/BallWatchTrigger.h"

namespace Orbvale {

// Runs its animations while the ball, inside the volume, lies outside the open box between the
// bounds in at least one axis (a position on a bound counts as outside).
class AnimationTriggerPositionValues : public BallWatchTrigger {
public:
    float lowerX = -100000.0f;
    float upperX = 100000.0f;
    float lowerY = -100000.0f;
    float upperY = 100000.0f;
    float lowerZ = -100000.0f;
    float upperZ = 100000.0f;

    static void Register(Engine::ComponentRegistry& registry);

protected:
    bool ConditionHolds() const override;
};

}  // namespace Orbvale
