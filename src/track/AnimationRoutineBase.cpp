#include "track/AnimationRoutineBase.h"

#include "track/AnimationTrigger.h"
#include "ui/UIController.h"

namespace Orbvale {

AnimationRoutineBase::AnimationRoutineBase(UIController& controller, AnimationTrigger& trigger)
    : trigger(trigger), controller(controller) {
    trigger.ResetAnimations();
    trigger.StartAnimations();
}

void AnimationRoutineBase::Begin(float time) {
    routine = controller.StartRoutine(Enumerator(time));
}

void AnimationRoutineBase::AfterEnumerator() {
    // Last thing the routine does: the HUD frees this run, and the routine then simply ends.
    controller.RemoveAnimation(this);
}

void AnimationRoutineBase::StopRoutine() {
    trigger.EndAnimations();
    controller.StopRoutine(routine);
}

}  // namespace Orbvale
