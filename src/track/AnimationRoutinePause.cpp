/*
 * Waits out the given time, then pauses the trigger's animations before reporting the end, since
 * that report may free this run.
 */
#include "track/AnimationRoutinePause.h"

#include "track/AnimationTrigger.h"

namespace Orbvale {

AnimationRoutinePause::AnimationRoutinePause(Engine::Component& host, AnimationTrigger& trigger)
    : AnimationRoutineBase(host, trigger) {}

Engine::Routine AnimationRoutinePause::Enumerator(float time) {
    co_await Engine::WaitForSeconds{time};
    trigger.PauseAnimations();
    AfterEnumerator();
}

}  // namespace Orbvale
