#pragma once

#include "track/AnimationRoutineBase.h"

namespace Orbvale {

// Returns the animations to their start when the time is up.
class AnimationRoutineStop : public AnimationRoutineBase {
public:
    AnimationRoutineStop(Engine::Component& host, AnimationTrigger& trigger);

protected:
    Engine::Routine Enumerator(float time) override;
};

}  // namespace Orbvale
