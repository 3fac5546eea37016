/*
 * Remembers the ball from entry to exit and tests the derived condition in each fixed step,
 * starting or ending the animations when the result changes.
 */
#include "track/BallWatchTrigger.h"

#include "ball/BallOf.h"

namespace Orbvale {

void BallWatchTrigger::OnTriggerEnter(Engine::Collider& other) {
    BallController* entering = BallOf(other);
    if (!entering) return;
    ball = entering;
    ballTransform = &entering->GetTransform();
    ballBody = &entering->GetBody();
}

void BallWatchTrigger::OnTriggerExit(Engine::Collider& other) {
    if (!BallOf(other)) return;
    ball = nullptr;
    ballTransform = nullptr;
    ballBody = nullptr;
    // Cleared so that the next FixedUpdate does not end the animations a second time.
    animationRunning = false;
    EndAnimations();
}

void BallWatchTrigger::FixedUpdate() {
    if (ball && ConditionHolds()) {
        if (!animationRunning) StartAnimations();
        animationRunning = true;
    } else if (animationRunning) {
        EndAnimations();
        animationRunning = false;
    }
}

}  // namespace Orbvale
