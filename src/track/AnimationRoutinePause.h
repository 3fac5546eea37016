#pragma once

#include "track/AnimationRoutineBase.h"

namespace Orbvale {

// Leaves the animations paused where they were when the time is up.
class AnimationRoutinePause : public AnimationRoutineBase {
public:
    AnimationRoutinePause(Engine::Component& host, AnimationTrigger& trigger);

protected:
    Engine::Routine Enumerator(float time) override;
};

}  // namespace Orbvale
