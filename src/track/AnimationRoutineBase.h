#pragma once

#include "engine/core/Routine.h"

namespace Orbvale {

class AnimationTrigger;
class UIController;

// One timed run of a trigger's animations on the HUD, which runs its routine and keeps it in
// its list of live runs until it ends.
class AnimationRoutineBase {
public:
    AnimationRoutineBase(const AnimationRoutineBase&) = delete;
    AnimationRoutineBase& operator=(const AnimationRoutineBase&) = delete;
    virtual ~AnimationRoutineBase() = default;

    // Starts the timing; the HUD calls it once the run is in its list, so that a run that
    // ends at once still finds itself there.
    void Begin(float time);
    // Cuts the run short: the animations end and the routine stops.
    void StopRoutine();

protected:
    // Resets and starts the trigger's animations.
    AnimationRoutineBase(UIController& controller, AnimationTrigger& trigger);

    virtual Engine::Routine Enumerator(float time) = 0;
    // The run is over: it leaves the HUD's list (which frees it).
    void AfterEnumerator();

    Engine::RoutineHandle routine;
    AnimationTrigger& trigger;
    UIController& controller;
};

}  // namespace Orbvale
