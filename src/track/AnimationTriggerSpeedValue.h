#pragma once

#include "track/BallWatchTrigger.h"

namespace Orbvale {

// Runs its animations while the ball, inside the volume, is at least `maxSpeed` fast.
class AnimationTriggerSpeedValue : public BallWatchTrigger {
public:
    float maxSpeed = 100000.0f;

    static void Register(Engine::ComponentRegistry& registry);

protected:
    bool ConditionHolds() const override;
};

}  // namespace Orbvale
