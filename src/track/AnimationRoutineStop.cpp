/*
 * Waits out the given time, then ends the trigger's animations before reporting the end, since
 * that report may free this run.
 */
#include "track/AnimationRoutineStop.h"

#include "track/AnimationTrigger.h"

namespace Orbvale {

AnimationRoutineStop::AnimationRoutineStop(Engine::Component& host, AnimationTrigger& trigger)
    : AnimationRoutineBase(host, trigger) {}

Engine::Routine AnimationRoutineStop::Enumerator(float time) {
    co_await Engine::WaitForSeconds{time};
    trigger.EndAnimations();
    AfterEnumerator();
}

}  // namespace Orbvale
