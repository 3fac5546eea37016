/*
 * Answers ray, sphere sweep and overlap questions against a scene's Bullet world. A cast turns its
 * direction and distance into a path, lets Bullet report hits to a callback object, and gathers
 * them in a HitList that keeps one hit for each collider and sorts them by distance. The
 * single-hit queries use the same route but shrink the search with each hit and take the first
 * entry. Overlaps instead test a temporary object in place and collect the colliders it touches.
 * Layer and trigger filtering happens before Bullet tests the exact shapes.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionObjectOwner.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace Engine {

// The body is looked up when asked for, not stored with the hit, so the collider must still exist.
Rigidbody* RaycastHit::GetRigidbody() const {
    return collider->GetAttachedRigidbody();
}

Transform& RaycastHit::GetTransform() const {
    return collider->GetTransform();
}

namespace {

// Decides for a whole Bullet object, so the parts of one body are accepted or refused together, by
// the layer of the body's object.
struct QueryFilter {
    std::uint32_t layerMask;
    QueryTriggerInteraction triggers;

    bool Accepts(const btBroadphaseProxy* proxy) const {
        const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (triggers == QueryTriggerInteraction::Ignore && IsTrigger(object)) return false;
        // Bit n stands for layer n: mask 5 (binary 101) accepts layers 0 and 2 but not 1. The
        // layer must be below 32, as a longer shift of a 32-bit value is undefined.
        return ((layerMask >> GameObjectOf(object).GetLayer()) & 1u) != 0;
    }
};

// The nearest hit of each collider.
class HitList {
public:
    void Add(const btCollisionObject& object, int part, btScalar fraction, const btVector3& point,
             const btVector3& normal) {
        Collider* collider = ColliderOf(object, part);
        if (!collider) return;
        // Compares colliders, not Bullet objects: a body of several colliders can give a hit for
        // each, while many triangles of one mesh collapse into one.
        const auto same = std::find_if(hits.begin(), hits.end(),
                                       [&](const Hit& hit) { return hit.collider == collider; });
        const Hit hit{collider, fraction, FromBullet(point), FromBullet(normal.normalized())};
        // Bullet reports hits in no order of distance, so a later one may be nearer and then
        // replaces the whole entry.
        if (same == hits.end())
            hits.push_back(hit);
        else if (fraction < same->fraction)
            *same = hit;
    }

    // Fractions run from 0 to 1 along the path: 0.25 of a length of 40 is a distance of 10.
    std::vector<RaycastHit> Sorted(float length) const {
        std::vector<RaycastHit> sorted;
        for (const Hit& hit : hits)
            sorted.push_back({hit.point, hit.normal, hit.fraction * length, hit.collider});
        // Being stable, it keeps equal distances in the order in which the colliders were first
        // hit.
        std::stable_sort(
            sorted.begin(), sorted.end(),
            [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
        return sorted;
    }

private:
    struct Hit {
        Collider* collider;
        btScalar fraction;
        Vector3 point;
        Vector3 normal;
    };
    std::vector<Hit> hits;
};

// Without shape info the result is -1, which ColliderOf turns into null for a body of several
// colliders and doesn't need for one.
int PartOf(const btCollisionWorld::LocalShapeInfo* info) {
    // For a shape of several parts Bullet puts the child's index here.
    return info ? info->m_triangleIndex : -1;
}

// Receives ray hits from Bullet, which calls needsCollision for a candidate object and
// addSingleResult for each hit on it.
class RayHits final : public btCollisionWorld::RayResultCallback {
public:
    RayHits(QueryFilter filter, bool nearestOnly, const btVector3& from, const btVector3& to)
        : filter(filter), nearestOnly(nearestOnly), from(from), to(to) {}

    // Replaces Bullet's own test of collision groups and masks, so only the engine's layers and
    // trigger setting decide.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        const btCollisionObject& object = *result.m_collisionObject;
        // Some shapes report the normal in the object's space; only the rotation applies to it,
        // not the position.
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : object.getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Bullet gives a ray hit no point, only a fraction, so the point is interpolated between
        // the ends.
        hits.Add(object, PartOf(result.m_localShapeInfo), result.m_hitFraction,
                 from.lerp(to, result.m_hitFraction), normal);
        // The base class's hasHit() reads this pointer.
        m_collisionObject = &object;
        // Bullet skips hits beyond this fraction, so each further hit must be nearer. When all
        // hits are wanted it keeps its initial 1 and the whole path stays open.
        if (nearestOnly) m_closestHitFraction = result.m_hitFraction;
        return m_closestHitFraction;
    }

    HitList hits;

private:
    QueryFilter filter;
    bool nearestOnly;
    btVector3 from;
    btVector3 to;
};

// The counterpart of RayHits for a moving shape; the fraction measures how far the shape travelled
// before touching.
class SweepHits final : public btCollisionWorld::ConvexResultCallback {
public:
    SweepHits(QueryFilter filter, bool nearestOnly) : filter(filter), nearestOnly(nearestOnly) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        const btCollisionObject& object = *result.m_hitCollisionObject;
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : object.getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Despite its name the hit point is in world space.
        hits.Add(object, PartOf(result.m_localShapeInfo), result.m_hitFraction,
                 result.m_hitPointLocal, normal);
        // As for rays, lowering the fraction cuts off what lies behind this hit.
        if (nearestOnly) m_closestHitFraction = result.m_hitFraction;
        return m_closestHitFraction;
    }

    HitList hits;

private:
    QueryFilter filter;
    bool nearestOnly;
};

// Collects touched colliders once each, in the order Bullet reports them; the probe itself is
// never among them.
class OverlapHits final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapHits(QueryFilter filter, const btCollisionObject& probe)
        : filter(filter), probe(&probe) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int,
                             int partA, const btCollisionObjectWrapper* b, int,
                             int partB) override {
        // Contact points can also describe a gap. A distance of 0 counts as touching, a positive
        // one does not.
        if (point.getDistance() > 0.0f) return 0.0f;
        // The probe can be on either side of the contact, so the collider and its part index are
        // taken from the opposite side.
        const bool probeIsA = a->getCollisionObject() == probe;
        Collider* collider =
            ColliderOf(*(probeIsA ? b : a)->getCollisionObject(), probeIsA ? partB : partA);
        // One collider can give several contact points, for example a box lying on a face.
        if (collider && std::find(found.begin(), found.end(), collider) == found.end())
            found.push_back(collider);
        return 0.0f;
    }

    std::vector<Collider*> found;

private:
    QueryFilter filter;
    const btCollisionObject* probe;
};

struct Path {
    btVector3 from;
    btVector3 to;
    float length;
};

// The segment a query travels; empty for a zero direction or distance.
std::optional<Path> PathOf(Vector3 origin, Vector3 direction, float maxDistance) {
    const Vector3 unit = Normalized(direction);
    // An infinite distance becomes MaxQueryDistance here; without the limit the end point would
    // not be finite.
    const float length = std::min(maxDistance, Physics::MaxQueryDistance);
    // A NaN distance comes through std::min unchanged and is refused by the negated comparison.
    if (unit == ZeroVector || !(length > 0.0f)) return std::nullopt;
    return Path{ToBullet(origin), ToBullet(origin + unit * length), length};
}

// Shared by both ray queries; an empty path returns no hits before the world is asked for.
std::vector<RaycastHit> CastRay(const Scene& scene, Vector3 origin, Vector3 direction,
                                float maxDistance, QueryFilter filter, bool nearestOnly) {
    const std::optional<Path> path = PathOf(origin, direction, maxDistance);
    if (!path) return {};
    RayHits hits(filter, nearestOnly, path->from, path->to);
    PhysicsWorld::Of(scene).GetCollisionWorld().rayTest(path->from, path->to, hits);
    // Needs the clamped length that the path was built with, since the fractions refer to it.
    return hits.hits.Sorted(path->length);
}

std::vector<RaycastHit> CastSphere(const Scene& scene, Vector3 origin, float radius,
                                   Vector3 direction, float maxDistance, QueryFilter filter,
                                   bool nearestOnly) {
    const std::optional<Path> path = PathOf(origin, direction, maxDistance);
    // A zero, negative or NaN radius finds nothing and raises no error.
    if (!path || !(radius > 0.0f)) return {};
    const btSphereShape sphere(radius);
    SweepHits hits(filter, nearestOnly);
    // A sphere looks the same in every rotation, so both ends use the identity and only the centre
    // moves.
    PhysicsWorld::Of(scene).GetCollisionWorld().convexSweepTest(
        &sphere, btTransform(btQuaternion::getIdentity(), path->from),
        btTransform(btQuaternion::getIdentity(), path->to), hits);
    return hits.hits.Sorted(path->length);
}

std::vector<Collider*> Overlap(const Scene& scene, btCollisionShape& shape, const Pose& pose,
                               QueryFilter filter) {
    // Lives only for this call and is not added to the world: contactTest takes its shape and
    // transform directly. The caller keeps the shape alive meanwhile.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(ToBullet(pose));
    OverlapHits hits(filter, probe);
    PhysicsWorld::Of(scene).GetCollisionWorld().contactTest(&probe, hits);
    return hits.found;
}

// Relies on the list being sorted, so the front is the nearest hit.
std::optional<RaycastHit> Nearest(std::vector<RaycastHit> hits) {
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

}  // namespace

namespace Physics {

std::optional<RaycastHit> Raycast(const Scene& scene, Vector3 origin, Vector3 direction,
                                  float maxDistance, std::uint32_t layerMask,
                                  QueryTriggerInteraction triggers) {
    // With nearestOnly set the list may still hold several colliders, each hit before a nearer one
    // turned up; Nearest picks the last of these, now sorted to the front.
    return Nearest(CastRay(scene, origin, direction, maxDistance, {layerMask, triggers}, true));
}

std::vector<RaycastHit> RaycastAll(const Scene& scene, Vector3 origin, Vector3 direction,
                                   float maxDistance, std::uint32_t layerMask,
                                   QueryTriggerInteraction triggers) {
    // Leaves the search open to the end of the path, so every accepted collider on it can appear,
    // nearest first.
    return CastRay(scene, origin, direction, maxDistance, {layerMask, triggers}, false);
}

std::optional<RaycastHit> SphereCast(const Scene& scene, Vector3 origin, float radius,
                                     Vector3 direction, float maxDistance, std::uint32_t layerMask,
                                     QueryTriggerInteraction triggers) {
    // The resulting distance is the travel of the sphere's centre, not the distance from the
    // origin to the point touched.
    return Nearest(
        CastSphere(scene, origin, radius, direction, maxDistance, {layerMask, triggers}, true));
}

std::vector<RaycastHit> SphereCastAll(const Scene& scene, Vector3 origin, float radius,
                                      Vector3 direction, float maxDistance, std::uint32_t layerMask,
                                      QueryTriggerInteraction triggers) {
    return CastSphere(scene, origin, radius, direction, maxDistance, {layerMask, triggers}, false);
}

std::vector<Collider*> OverlapSphere(const Scene& scene, Vector3 center, float radius,
                                     std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    // Refuses NaN as well as zero and negative radii.
    if (!(radius > 0.0f)) return {};
    btSphereShape sphere(radius);
    return Overlap(scene, sphere, {center, IdentityRotation}, {layerMask, triggers});
}

std::vector<Collider*> OverlapBox(const Scene& scene, Vector3 center, Vector3 halfExtents,
                                  Quaternion rotation, std::uint32_t layerMask,
                                  QueryTriggerInteraction triggers) {
    // A single part that is not above 0 makes the query empty, as a flat box has no volume.
    if (!(halfExtents.x > 0.0f && halfExtents.y > 0.0f && halfExtents.z > 0.0f)) return {};
    const std::unique_ptr<btBoxShape> box = MakeBoxShape(halfExtents);
    // Normalized because a pose's rotation is meant to be of unit length, which a caller's
    // quaternion may have drifted from.
    return Overlap(scene, *box, {center, glm::normalize(rotation)}, {layerMask, triggers});
}

}  // namespace Physics

}  // namespace Engine
