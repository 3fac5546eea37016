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
// the view is clear. Runs in fixed steps, after the rig has moved, so that what the steering
// reads of the camera is the same in a run and in its replay.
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

    // A guard without a camera among its descendants is a std::logic_error.
    void Start() override;
    void FixedUpdate() override;

private:
    // The distance the camera may keep from the pivot now.
    float TargetDistance();
    bool Ignores(const Engine::Collider& collider) const;

    bool protecting = false;
    Engine::Transform* m_Cam = nullptr;
    Engine::Transform* m_Pivot = nullptr;
    float m_OriginalDist = 0.0f;
    float m_MoveVelocity = 0.0f;
    float m_CurrentDist = 0.0f;
};

}  // namespace Orbvale
