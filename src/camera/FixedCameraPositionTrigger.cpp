/*
 * Hands a placement to the camera of a ball that enters the volume and clears it on exit. The
 * trigger moves nothing itself: FollowBall::FollowStep reads FixedPosition in its next step.
 */
#include "camera/FixedCameraPositionTrigger.h"

#include "ball/BallController.h"
#include "ball/BallOf.h"
#include "camera/FollowBall.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collider.h"

namespace Orbvale {

namespace {

// The camera of the ball the collider belongs to, if it is the ball's.
FollowBall* CameraOfBall(const Engine::Collider& collider) {
    const BallController* ball = BallOf(collider);
    // Null for a collider that is not a ball's, so other objects passing through leave the camera
    // alone.
    return ball ? ball->GetFollowBall() : nullptr;
}

}  // namespace

void FixedCameraPositionTrigger::Register(Engine::ComponentRegistry& registry) {
    registry.Add<FixedCameraPositionTrigger>("FixedCameraPositionTrigger")
        .Field("fixedPosition", &FixedCameraPositionTrigger::fixedPosition);
}

void FixedCameraPositionTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (FollowBall* camera = CameraOfBall(other)) camera->FixedPosition = fixedPosition;
}

void FixedCameraPositionTrigger::OnTriggerExit(Engine::Collider& other) {
    // With the placement cleared, the next following step puts a detached camera back on its
    // pivot.
    if (FollowBall* camera = CameraOfBall(other)) camera->FixedPosition = nullptr;
}

}  // namespace Orbvale
