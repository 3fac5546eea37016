/*
 * Each fixed step first settles where on the line from root to pivot the view starts, then how far
 * behind that point the camera may sit. TargetLift and TargetDistance probe the physics scene for
 * the current limits, and FixedUpdate eases the kept lift and distance toward them, over
 * clipMoveTime when tightening and returnTime when releasing. The distance is probed from the
 * eased start, so the lift has to be updated first. Until Start has stored the camera, a step does
 * nothing.
 */
#include "camera/ProtectCameraFromWallClip.h"

#include "camera/SmoothDamp.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <stdexcept>

namespace Orbvale {

void ProtectCameraFromWallClip::Register(Engine::ComponentRegistry& registry) {
    registry.Add<ProtectCameraFromWallClip>("ProtectCameraFromWallClip")
        .Field("clipMoveTime", &ProtectCameraFromWallClip::clipMoveTime)
        .Field("returnTime", &ProtectCameraFromWallClip::returnTime)
        .Field("sphereCastRadius", &ProtectCameraFromWallClip::sphereCastRadius)
        .Field("visualiseInEditor", &ProtectCameraFromWallClip::visualiseInEditor)
        .Field("closestDistance", &ProtectCameraFromWallClip::closestDistance)
        .Field("dontClipTag", &ProtectCameraFromWallClip::dontClipTag)
        .Field("IsEnabled", &ProtectCameraFromWallClip::IsEnabled);
}

void ProtectCameraFromWallClip::Start() {
    auto* camera = GetGameObject().GetComponentInChildren<Engine::Camera>(true);
    if (!camera || !camera->GetTransform().GetParent())
        throw std::logic_error("the wall-clip guard needs a camera under a pivot below it");
    m_Cam = &camera->GetTransform();
    m_Pivot = m_Cam->GetParent();
    // The placed distance becomes the upper limit for every later step; a camera at local (0, 0,
    // -3) gives 3.
    m_OriginalDist = glm::length(m_Cam->GetLocalPosition());
    m_CurrentDist = m_OriginalDist;
}

void ProtectCameraFromWallClip::FixedUpdate() {
    // While disabled, the lift, the distance and the protecting flag keep their last values and
    // the camera is not moved back.
    if (!IsEnabled || !m_Cam) return;
    const float deltaTime = GetTime().GetFixedDeltaTime();
    const float targetLift = TargetLift();
    m_CurrentLift =
        std::clamp(SmoothDamp(m_CurrentLift, targetLift, m_LiftVelocity,
                              m_CurrentLift > targetLift ? clipMoveTime : returnTime, deltaTime),
                   0.0f, 1.0f);
    const Engine::Vector3 root = GetTransform().GetPosition();
    const Engine::Vector3 start = root + (m_Pivot->GetPosition() - root) * m_CurrentLift;

    const float targetDistance = TargetDistance(start);
    const float smoothTime = m_CurrentDist > targetDistance ? clipMoveTime : returnTime;
    m_CurrentDist =
        SmoothDamp(m_CurrentDist, targetDistance, m_MoveVelocity, smoothTime, deltaTime);
    // closestDistance wins over the probe: with the default 0.5, a target of 0.2 still leaves the
    // camera 0.5 behind the start.
    m_CurrentDist = std::clamp(m_CurrentDist, closestDistance, m_OriginalDist);
    // With the pivot clear, the camera sits on the pivot's axis exactly as placed.
    const Engine::Vector3 startLocal =
        m_CurrentLift < 1.0f ? m_Pivot->InverseTransformPoint(start) : Engine::Vector3(0.0f);
    m_Cam->SetLocalPosition(startLocal + Engine::Vector3(0.0f, 0.0f, -m_CurrentDist));
}

bool ProtectCameraFromWallClip::Ignores(const Engine::Collider& collider) const {
    if (collider.IsTrigger()) return true;
    // The tag is read from the rigidbody's object, so a solid collider without a rigidbody counts
    // as scenery whatever its own tag.
    const Engine::Rigidbody* body = collider.GetAttachedRigidbody();
    return body && body->GetGameObject().CompareTag(dontClipTag);
}

// A sphere swept from the rig's root, which sits on the ball, up to the pivot.
float ProtectCameraFromWallClip::TargetLift() const {
    const Engine::Vector3 root = GetTransform().GetPosition();
    const Engine::Vector3 toPivot = m_Pivot->GetPosition() - root;
    const float length = glm::length(toPivot);
    // A pivot within one radius of the root counts as clear, which also keeps a zero length out of
    // the division below.
    if (!(length > sphereCastRadius)) return 1.0f;
    const Engine::Vector3 direction = toPivot / length;
    for (const Engine::RaycastHit& hit :
         Engine::Physics::SphereCastAll(GetScene(), root, sphereCastRadius, direction, length)) {
        if (Ignores(*hit.collider)) continue;
        // The nearest hit that counts decides: with the pivot 2 from the root and a hit at
        // distance 0.5, the lift is 0.25.
        return std::clamp(hit.distance / length, 0.0f, 1.0f);
    }
    return 1.0f;
}

// A sphere swept back from just in front of the start finds scenery between it and the
// camera; when the sphere already overlaps something where it starts, a ray from a little
// further forward is used instead, since a sweep misses what it starts inside.
float ProtectCameraFromWallClip::TargetDistance(Engine::Vector3 start) {
    const Engine::Vector3 forward = m_Pivot->GetForward();
    Engine::Vector3 origin = start + forward * sphereCastRadius;
    const Engine::Vector3 direction = -forward;

    const auto overlaps = Engine::Physics::OverlapSphere(GetScene(), origin, sphereCastRadius);
    const bool startsInside =
        std::any_of(overlaps.begin(), overlaps.end(),
                    [this](const Engine::Collider* collider) { return !Ignores(*collider); });
    std::vector<Engine::RaycastHit> hits;
    if (startsInside) {
        origin += forward * sphereCastRadius;
        hits = Engine::Physics::RaycastAll(GetScene(), origin, direction,
                                           m_OriginalDist + sphereCastRadius);
    } else {
        // The centre starts one radius ahead of start, so two extra radii carry it one radius past
        // the placed distance: with 3 and 0.1 it travels 3.2 and ends 3.1 behind start.
        hits = Engine::Physics::SphereCastAll(GetScene(), origin, sphereCastRadius, direction,
                                              m_OriginalDist + 2.0f * sphereCastRadius);
    }

    protecting = false;
    // Hits come nearest first.
    for (const Engine::RaycastHit& hit : hits) {
        if (Ignores(*hit.collider)) continue;
        protecting = true;
        return ClearDistance(start, hit.point);
    }
    return m_OriginalDist;
}

float ProtectCameraFromWallClip::ClearDistance(Engine::Vector3 start, Engine::Vector3 point) const {
    // Only depth along the pivot's forward counts, not sideways offset: a hit 2 behind start with
    // radius 0.1 allows 1.9. A hit level with start or ahead of it gives 0, which FixedUpdate then
    // raises to closestDistance.
    const float behind = glm::dot(start - point, m_Pivot->GetForward());
    return std::max(behind - sphereCastRadius, 0.0f);
}

}  // namespace Orbvale
