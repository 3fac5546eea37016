#pragma once

#include "engine/core/Component.h"

#include <string>

namespace Engine {
class Collider;
class ComponentRegistry;
class Transform;
}  // namespace Engine

namespace Orbvale {

// Pulls the camera toward its pivot when scenery comes between them, and lets it back out when
// the view is clear. The view line it keeps clear starts at the ball, not at the pivot: the
// pivot rides above the ball, and inside a tube or under an overhang it can itself lie beyond
// a wall, where pulling the camera in toward it would still leave it behind the wall. It keeps
// the camera one probe radius off what it finds, so that the near plane does not cut into a
// wall either. Runs in fixed steps, after the rig has moved, so that what the steering reads
// of the camera is the same in a run and in its replay.
class ProtectCameraFromWallClip : public Engine::Component {
public:
    // Set in the rig's template or the level.
    float clipMoveTime = 0.05f;  // seconds to move in
    float returnTime = 0.4f;     // seconds to move back out
    float sphereCastRadius = 0.1f;
    bool visualiseInEditor = false;
    float closestDistance = 0.5f;
    std::string dontClipTag = "Player";
    bool IsEnabled = false;

    static void Register(Engine::ComponentRegistry& registry);

    // Something lies between the pivot and the camera.
    bool IsProtecting() const { return protecting; }
    float GetCurrentDistance() const { return m_CurrentDist; }
    // The share of the way from the ball up to the pivot that the view line starts from: 1
    // unless something lies between the ball and the pivot.
    float GetCurrentLift() const { return m_CurrentLift; }

    // A guard without a camera among its descendants is a std::logic_error.
    void Start() override;
    void FixedUpdate() override;

private:
    // The share of the way from the rig's root (on the ball) to the pivot that is clear now.
    float TargetLift() const;
    // The distance the camera may keep behind `start`, looking along the pivot, now.
    float TargetDistance(Engine::Vector3 start);
    // How far the camera may go toward a hit at `point` along the probe from `start`.
    float ClearDistance(Engine::Vector3 start, Engine::Vector3 point) const;
    bool Ignores(const Engine::Collider& collider) const;

    bool protecting = false;
    Engine::Transform* m_Cam = nullptr;
    Engine::Transform* m_Pivot = nullptr;
    float m_OriginalDist = 0.0f;
    float m_MoveVelocity = 0.0f;
    float m_CurrentDist = 0.0f;
    float m_CurrentLift = 1.0f;
    float m_LiftVelocity = 0.0f;
};

}  // namespace Orbvale
