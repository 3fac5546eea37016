/*
 * Points the ball's follow camera at the configured object until the ball leaves.
 */
#include "track/RotateTowardsTrigger.h"

#include "ball/BallController.h"
#include "camera/FollowBall.h"
#include "engine/core/ComponentRegistry.h"

namespace Orbvale {

void RotateTowardsTrigger::Register(Engine::ComponentRegistry& registry) {
    registry.Add<RotateTowardsTrigger>("RotateTowardsTrigger")
        .Field("ObjectToFollow", &RotateTowardsTrigger::ObjectToFollow);
}

void RotateTowardsTrigger::Aim(BallController& ball) {
    if (FollowBall* camera = ball.GetFollowBall()) camera->LookAt = ObjectToFollow;
}

// Clears the target whichever volume set it; another volume the ball is still in sets its own
// again in its next OnStay.
void RotateTowardsTrigger::OnLeave(BallController& ball) {
    if (FollowBall* camera = ball.GetFollowBall()) camera->LookAt = nullptr;
}

}  // namespace Orbvale
