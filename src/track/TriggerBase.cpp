/*
 * Looks up the ball behind a collider and forwards enter, stay and exit to the subclass hooks only
 * when there is one.
 */
#include "track/TriggerBase.h"

#include "ball/BallOf.h"

namespace Orbvale {

void TriggerBase::OnTriggerEnter(Engine::Collider& other) {
    if (BallController* ball = BallOf(other)) OnEnter(*ball);
}

void TriggerBase::OnTriggerStay(Engine::Collider& other) {
    if (BallController* ball = BallOf(other)) OnStay(*ball);
}

void TriggerBase::OnTriggerExit(Engine::Collider& other) {
    if (BallController* ball = BallOf(other)) OnLeave(*ball);
}

}  // namespace Orbvale
