#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Engine {

class Collider;
class Rigidbody;
class Scene;
class Transform;

// Layer 2 is left out of the default query mask: objects on it are invisible to queries that do
// not ask for it.
inline constexpr int IgnoreRaycastLayer = 2;
inline constexpr std::uint32_t AllLayers = 0xFFFF'FFFFu;
inline constexpr std::uint32_t DefaultRaycastLayers = AllLayers & ~(1u << IgnoreRaycastLayer);

enum class QueryTriggerInteraction : std::int32_t { Ignore = 0, Collide = 1 };

struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};   // of the surface hit, facing the query
    float distance = 0.0f;  // how far the ray or the sphere travelled
    Collider* collider = nullptr;

    Rigidbody* GetRigidbody() const;
    Transform& GetTransform() const;
};

// Queries of a scene's physics world. They see colliders where the latest physics step left
// them (colliders that joined since, where they joined): a Transform moved since takes effect
// at the next fixed step, as it does for contacts. A direction need not be of unit length; a zero
// direction or a distance of 0 finds nothing. Only colliders on a layer of `layerMask` are found,
// triggers only with QueryTriggerInteraction::Collide. Lists of hits hold each collider once,
// nearest first.
namespace Physics {

inline constexpr float MaxQueryDistance = 10'000.0f;

std::optional<RaycastHit> Raycast(
    const Scene& scene, Vector3 origin, Vector3 direction, float maxDistance = MaxQueryDistance,
    std::uint32_t layerMask = DefaultRaycastLayers,
    QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
std::vector<RaycastHit> RaycastAll(
    const Scene& scene, Vector3 origin, Vector3 direction, float maxDistance = MaxQueryDistance,
    std::uint32_t layerMask = DefaultRaycastLayers,
    QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

// A sphere swept from origin along direction. Colliders it overlaps where it starts are not
// reliably found: test for them with OverlapSphere.
std::optional<RaycastHit> SphereCast(
    const Scene& scene, Vector3 origin, float radius, Vector3 direction,
    float maxDistance = MaxQueryDistance, std::uint32_t layerMask = DefaultRaycastLayers,
    QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
std::vector<RaycastHit> SphereCastAll(
    const Scene& scene, Vector3 origin, float radius, Vector3 direction,
    float maxDistance = MaxQueryDistance, std::uint32_t layerMask = DefaultRaycastLayers,
    QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

// The colliders that overlap the sphere or box, each once, in a fixed order. A triangle mesh
// counts only where its surface passes through.
std::vector<Collider*> OverlapSphere(
    const Scene& scene, Vector3 center, float radius,
    std::uint32_t layerMask = DefaultRaycastLayers,
    QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
std::vector<Collider*> OverlapBox(
    const Scene& scene, Vector3 center, Vector3 halfExtents, Quaternion rotation = IdentityRotation,
    std::uint32_t layerMask = DefaultRaycastLayers,
    QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

}  // namespace Physics

}  // namespace Engine
