#include "camera/FollowBall.h"

#include "ball/BallController.h"
#include "camera/ProtectCameraFromWallClip.h"
#include "camera/SmoothDamp.h"
#include "data/Utils.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "run/GameRun.h"

#include <algorithm>
#include <limits>

namespace Orbvale {

namespace {

// Ease factors per second of the pivot's move and turn.
constexpr float PivotMoveRate = 3.0f;
constexpr float PivotTurnRate = 0.5f;
// Degrees the rig turns further about the vertical while it steers around an object.
constexpr float AvoidTurnDegrees = 1.0f;

Engine::Vector3 Ease(Engine::Vector3 from, Engine::Vector3 to, float factor) {
    return from + (to - from) * std::clamp(factor, 0.0f, 1.0f);
}

}  // namespace

void FollowBall::Register(Engine::ComponentRegistry& registry) {
    registry.Add<FollowBall>("FollowBall")
        .Field("m_MoveSpeed", &FollowBall::m_MoveSpeed)
        .Field("m_TurnSpeed", &FollowBall::m_TurnSpeed)
        .Field("m_FollowTilt", &FollowBall::m_FollowTilt)
        .Field("m_SmoothTurnTime", &FollowBall::m_SmoothTurnTime)
        .Field("protectCameraFromWallClip", &FollowBall::protectCameraFromWallClip);
}

void FollowBall::Start() {
    if (!Cam) return;
    // The rig stands still until the run starts; standing where the ball starts, it shows the
    // ball on its course through the countdown rather than wherever the rig was placed.
    if (const auto* ball = GetScene().FindObjectOfType<BallController>())
        GetTransform().SetPosition(ball->GetTransform().GetPosition());
    pivotLocalPosition = Pivot->GetLocalPosition();
    pivotLocalrotation = Pivot->GetLocalRotation();
    pivotWorldrotation = Pivot->GetRotation();
    cameraLocalPosition = Cam->GetLocalPosition();
    cameraLocalRotation = Cam->GetLocalRotation();
}

void FollowBall::GameOn(BallController& ball) {
    Ball = &ball;
    Follow = true;
    SetTarget(&ball.GetTransform());
}

void FollowBall::SetAngleRotation(Engine::Vector3 addedAngleAxes, float addedAngle) {
    hasTriggerPivotRotation = true;
    triggerPivotRotation = Engine::AngleAxis(addedAngle, addedAngleAxes) * pivotWorldrotation;
}

// The rig switches the guard's component; the guard's own IsEnabled field is the level's
// choice whether it guards at all, and hides the component's flag of the same name.
void FollowBall::TurnOffClippingCamera() {
    if (protectCameraFromWallClip && protectCameraFromWallClip->Component::IsEnabled())
        protectCameraFromWallClip->SetEnabled(false);
}

void FollowBall::TurnOnClippingCamera() {
    if (protectCameraFromWallClip && !protectCameraFromWallClip->Component::IsEnabled())
        protectCameraFromWallClip->SetEnabled(true);
}

void FollowBall::FixedUpdate() {
    FollowStep(GetTime().GetFixedDeltaTime());
}

// The rig stands still before the run starts and freezes when the ball falls off the course.
void FollowBall::FollowStep(float deltaTime) {
    if (!(deltaTime > 0.0f) || !target || !Ball || !Cam || GameRun::State == GameState::GameFail)
        return;
    if (FixedPosition) {
        MoveToFixedPosition(deltaTime);
        return;
    }
    if (!Cam->GetParent()) ReattachCamera();
    // The guard stays on in the finish area: the pivot turns there to look back at the ball,
    // which swings the camera into the goal's walls and gates.
    MovePivot(deltaTime);
    TurnPivot(deltaTime);
    m_CurrentTurnAmount = SmoothDamp(m_CurrentTurnAmount, 1.0f, m_TurnSpeedVelocityChange,
                                     m_SmoothTurnTime, deltaTime);
    GetTransform().SetPosition(
        Ease(GetTransform().GetPosition(), target->GetPosition(), m_MoveSpeed * deltaTime));
    if (Ball->InGoal()) return;
    if (glm::length(Ball->GetBody().GetVelocity()) > MinTurnSpeed) TurnRig(Heading(), deltaTime);
}

void FollowBall::MoveToFixedPosition(float deltaTime) {
    TurnOffClippingCamera();
    if (Cam->GetParent()) Cam->SetParent(nullptr, true);
    // A fresh rate each step: the camera covers the same share of the way every step.
    Engine::Vector3 rate{0.0f};
    Cam->SetPosition(
        SmoothDamp(Cam->GetPosition(), FixedPosition->GetPosition(), rate, deltaTime, deltaTime));
    Cam->SetRotation(
        Engine::Nlerp(Cam->GetRotation(), FixedPosition->GetRotation(), deltaTime * damping));
}

void FollowBall::ReattachCamera() {
    Cam->SetParent(Pivot, false);
    Cam->SetLocalPosition(cameraLocalPosition);
    Cam->SetLocalRotation(cameraLocalRotation);
}

void FollowBall::MovePivot(float deltaTime) {
    Pivot->SetLocalPosition(Ease(Pivot->GetLocalPosition(),
                                 pivotLocalPosition + Ball->GetAddedVector(),
                                 PivotMoveRate * deltaTime));
}

void FollowBall::TurnPivot(float deltaTime) {
    const float factor = PivotTurnRate * deltaTime;
    if (Ball->InGoal() || Ball->GetLookAtBall()) {
        const Engine::Vector3 toBall =
            Utils::GetDirection(Pivot->GetPosition(), Ball->GetTransform().GetPosition());
        Pivot->SetRotation(Engine::Nlerp(Pivot->GetRotation(),
                                         Engine::LookRotation(toBall, Engine::UpVector), factor));
    } else if (hasTriggerPivotRotation) {
        Pivot->SetRotation(Engine::Nlerp(Pivot->GetRotation(), triggerPivotRotation, factor));
    } else if (!Engine::Approximately(Pivot->GetLocalRotation(), pivotLocalrotation) &&
               !ObjectToAvoid) {
        Pivot->SetLocalRotation(
            Engine::Nlerp(Pivot->GetLocalRotation(), pivotLocalrotation, factor));
    }
}

Engine::Vector3 FollowBall::Heading() const {
    Engine::Vector3 heading = Ball->GetMovingDirection();
    if (m_FollowTilt) return heading;
    heading.y = 0.0f;
    if (glm::dot(heading, heading) < std::numeric_limits<float>::denorm_min())
        return GetTransform().GetForward();
    return heading;
}

void FollowBall::TurnRig(Engine::Vector3 heading, float deltaTime) {
    const Engine::Vector3 look =
        LookAt ? Utils::GetDirection(Cam->GetPosition(), LookAt->GetPosition()) : heading;
    Engine::Quaternion desired = Engine::LookRotation(look, Engine::UpVector);
    if (ObjectToAvoid) desired = Engine::AngleAxis(AvoidTurnDegrees, Engine::UpVector) * desired;
    GetTransform().SetRotation(Engine::Nlerp(GetTransform().GetRotation(), desired,
                                             m_TurnSpeed * m_CurrentTurnAmount * deltaTime));
    TurnOnClippingCamera();
}

}  // namespace Orbvale
