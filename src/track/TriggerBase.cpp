#include "track/TriggerBase.h"

#include "ball/BallController.h"
#include "engine/physics/Collider.h"

namespace Orbvale {

namespace {

BallController* BallOf(const Engine::Collider& collider) {
    return collider.GetGameObject().GetComponent<BallController>();
}

}  // namespace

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
