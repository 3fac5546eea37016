#include "track/AnimationRoutineBase.h"

#include "engine/core/Component.h"
#include "track/AnimationTrigger.h"

#include <utility>

namespace Orbvale {

AnimationRoutineBase::AnimationRoutineBase(Engine::Component& host, AnimationTrigger& trigger)
    : trigger(trigger), host(host) {
    trigger.ResetAnimations();
    trigger.StartAnimations();
}

void AnimationRoutineBase::Begin(float time, std::function<void()> over) {
    whenOver = std::move(over);
    routine = host.StartRoutine(Enumerator(time));
}

void AnimationRoutineBase::AfterEnumerator() {
    // Last thing the routine does: the host may free this run, so the callback is taken out of
    // it first and nothing of the run is touched afterwards.
    if (std::function<void()> over = std::move(whenOver)) over();
}

void AnimationRoutineBase::StopRoutine() {
    trigger.EndAnimations();
    host.StopRoutine(routine);
}

}  // namespace Orbvale
