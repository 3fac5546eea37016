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
    m_OriginalDist = glm::length(m_Cam->GetLocalPosition());
    m_CurrentDist = m_OriginalDist;
}

void ProtectCameraFromWallClip::FixedUpdate() {
    if (!IsEnabled || !m_Cam) return;
    const float targetDistance = TargetDistance();
    const float smoothTime = m_CurrentDist > targetDistance ? clipMoveTime : returnTime;
    m_CurrentDist = SmoothDamp(m_CurrentDist, targetDistance, m_MoveVelocity, smoothTime,
                               GetTime().GetFixedDeltaTime());
    m_CurrentDist = std::clamp(m_CurrentDist, closestDistance, m_OriginalDist);
    m_Cam->SetLocalPosition({0.0f, 0.0f, -m_CurrentDist});
}

bool ProtectCameraFromWallClip::Ignores(const Engine::Collider& collider) const {
    if (collider.IsTrigger()) return true;
    const Engine::Rigidbody* body = collider.GetAttachedRigidbody();
    return body && body->GetGameObject().CompareTag(dontClipTag);
}

// A sphere swept back from just in front of the pivot finds scenery between pivot and camera;
// when the sphere already overlaps something where it starts, a ray from a little further
// forward is used instead, since a sweep misses what it starts inside.
float ProtectCameraFromWallClip::TargetDistance() {
    const Engine::Vector3 forward = m_Pivot->GetForward();
    Engine::Vector3 origin = m_Pivot->GetPosition() + forward * sphereCastRadius;
    const Engine::Vector3 direction = -forward;

    const auto overlaps = Engine::Physics::OverlapSphere(GetScene(), origin, sphereCastRadius);
    const bool startsInside =
        std::any_of(overlaps.begin(), overlaps.end(),
                    [this](const Engine::Collider* collider) { return !Ignores(*collider); });
    std::vector<Engine::RaycastHit> hits;
    if (startsInside) {
        origin += forward * sphereCastRadius;
        hits = Engine::Physics::RaycastAll(GetScene(), origin, direction,
                                           m_OriginalDist - sphereCastRadius);
    } else {
        hits = Engine::Physics::SphereCastAll(GetScene(), origin, sphereCastRadius, direction,
                                              m_OriginalDist + sphereCastRadius);
    }

    protecting = false;
    // Hits come nearest first.
    for (const Engine::RaycastHit& hit : hits) {
        if (Ignores(*hit.collider)) continue;
        protecting = true;
        return -m_Pivot->InverseTransformPoint(hit.point).z;
    }
    return m_OriginalDist;
}

}  // namespace Orbvale
