/*
 * Moves the frame counter once per Update while animating, then lets the derived class draw the
 * result.
 */
#include "track/AnimationBase.h"

namespace Orbvale {

void AnimationBase::Start() {
    OnStart();
    ResetAnimation();
}

void AnimationBase::ResetAnimation() {
    flipped = startFlipped;
    if (startFlipped) frame = frames;
}

void AnimationBase::AnimateOn() {
    animate = true;
    OnAnimateOn();
}

void AnimationBase::AnimateOff() {
    animate = false;
    flipped = startFlipped;
    // ResetAnimation in this class sets the frame only for a flipped start, so the return to 0 has
    // to happen here.
    frame = startFlipped ? frames : 0.0f;
    ResetAnimation();
    OnAnimateOff();
}

void AnimationBase::AnimatePause() {
    animate = false;
}

void AnimationBase::Update() {
    if (!animate) return;
    if (flipped) {
        frame -= 1.0f;
        if (frame <= 0.0f) flipped = false;
    } else {
        frame += 1.0f;
        if (frame >= frames) flipped = true;
    }
    AnimationUpdate();
}

}  // namespace Orbvale
