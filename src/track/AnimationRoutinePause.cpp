#include "track/AnimationRoutinePause.h"

#include "track/AnimationTrigger.h"

namespace Orbvale {

AnimationRoutinePause::AnimationRoutinePause(UIController& controller, AnimationTrigger& trigger)
    : AnimationRoutineBase(controller, trigger) {}

Engine::Routine AnimationRoutinePause::Enumerator(float time) {
    co_await Engine::WaitForSeconds{time};
    trigger.PauseAnimations();
    AfterEnumerator();
}

}  // namespace Orbvale
