#pragma once

#include "camera/PivotBasedCameraRig.h"
#include "engine/core/Math.h"

namespace Engine {
class Collider;
class ComponentRegistry;
}  // namespace Engine

namespace Orbvale {

class BallController;
class ProtectCameraFromWallClip;

// The camera rig of a level: its root travels with the ball and turns toward the ball's
// direction of travel, its pivot carries the view's height and angle and is moved by camera
// triggers, and the camera hangs behind the pivot. It moves in fixed steps only, because the
// steering reads the camera's forward direction.
class FollowBall : public PivotBasedCameraRig {
public:
    static constexpr float damping = 10.0f;  // turn factor toward a fixed camera position
    // The rig root turns only while the ball is faster than this, in units per second.
    static constexpr float MinTurnSpeed = 2.0f;

    // Set in the rig's template or the level.
    float m_MoveSpeed = 1000.0f;
    float m_TurnSpeed = 100.0f;
    bool m_FollowTilt = true;
    float m_SmoothTurnTime = 0.5f;  // seconds
    ProtectCameraFromWallClip* protectCameraFromWallClip = nullptr;

    // Set by the session and by camera triggers.
    BallController* Ball = nullptr;
    // Cleared when a run fails; the following itself does not consult it.
    bool Follow = false;
    Engine::Transform* LookAt = nullptr;
    Engine::Transform* FixedPosition = nullptr;

    static void Register(Engine::ComponentRegistry& registry);

    // The run or replay starts with this ball; until then the rig stands still.
    void GameOn(BallController& ball);

    // An extra turn of the pivot, applied after its world rotation at scene start.
    void SetAngleRotation(Engine::Vector3 addedAngleAxes, float addedAngle);
    void UnsetAngleRotation() { hasTriggerPivotRotation = false; }
    bool HasTriggerPivotRotation() const { return hasTriggerPivotRotation; }

    void AvoidObjectStart(Engine::Collider& collider) { ObjectToAvoid = &collider; }
    void AvoidObjectEnd() { ObjectToAvoid = nullptr; }

    // Switch the wall-clip guard, if there is one, off and on.
    void TurnOffClippingCamera();
    void TurnOnClippingCamera();

    float GetCurrentTurnAmount() const { return m_CurrentTurnAmount; }

    // One following step of deltaTime seconds; FixedUpdate runs it with the fixed step.
    void FollowStep(float deltaTime);

    void Start() override;
    void FixedUpdate() override;

private:
    // The camera glides to the fixed placement, detached from the pivot.
    void MoveToFixedPosition(float deltaTime);
    void ReattachCamera();
    void MovePivot(float deltaTime);
    void TurnPivot(float deltaTime);
    // The direction the rig root would face: the ball's travel, flattened without tilt.
    Engine::Vector3 Heading() const;
    void TurnRig(Engine::Vector3 heading, float deltaTime);

    Engine::Collider* ObjectToAvoid = nullptr;
    float m_CurrentTurnAmount = 0.0f;
    float m_TurnSpeedVelocityChange = 0.0f;
    Engine::Vector3 pivotLocalPosition{0.0f};
    Engine::Quaternion pivotLocalrotation = Engine::IdentityRotation;
    Engine::Quaternion pivotWorldrotation = Engine::IdentityRotation;
    bool hasTriggerPivotRotation = false;
    Engine::Quaternion triggerPivotRotation = Engine::IdentityRotation;
    Engine::Vector3 cameraLocalPosition{0.0f};
    Engine::Quaternion cameraLocalRotation = Engine::IdentityRotation;
};

}  // namespace Orbvale
