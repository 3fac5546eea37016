#pragma once

#include "engine/core/Routine.h"

#include <functional>

namespace Engine {
class Component;
}

namespace Orbvale {

class AnimationTrigger;

// One timed run of a trigger's animations, whose routine runs on a host component (the HUD,
// which keeps the run in its list of live runs until it ends).
class AnimationRoutineBase {
public:
    AnimationRoutineBase(const AnimationRoutineBase&) = delete;
    AnimationRoutineBase& operator=(const AnimationRoutineBase&) = delete;
    virtual ~AnimationRoutineBase() = default;

    // Starts the timing; `whenOver` is called as the run's last act and may free it. The host
    // calls this once the run is in its list, so that a run that ends at once still finds
    // itself there.
    void Begin(float time, std::function<void()> whenOver);
    // Cuts the run short: the animations end and the routine stops.
    void StopRoutine();

protected:
    // Resets and starts the trigger's animations.
    AnimationRoutineBase(Engine::Component& host, AnimationTrigger& trigger);

    virtual Engine::Routine Enumerator(float time) = 0;
    // The run is over: its host is told (and may free it).
    void AfterEnumerator();

    Engine::RoutineHandle routine;
    AnimationTrigger& trigger;
    Engine::Component& host;
    std::function<void()> whenOver;
};

}  // namespace Orbvale
