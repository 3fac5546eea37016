/*
 * Tags Bullet objects with the component they stand for and finds colliders, bodies and game
 * objects from that tag. The user pointer is untyped, so each lookup checks the user index before
 * casting; an object must be marked before it is asked about.
 */
#include "engine/physics/CollisionObjectOwner.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletCollisionCommon.h>

namespace Engine {

namespace {

// Tells which type the user pointer was stored as; casting to the other one would be undefined
// behaviour.
enum OwnerKind : int { BodyOwner = 1, ColliderOwner = 2 };

}  // namespace

void MarkOwner(btCollisionObject& object, Rigidbody& body) {
    object.setUserPointer(&body);
    object.setUserIndex(BodyOwner);
}

void MarkOwner(btCollisionObject& object, Collider& collider) {
    object.setUserPointer(&collider);
    object.setUserIndex(ColliderOwner);
}

Collider* ColliderOf(const btCollisionObject& object, int part) {
    if (object.getUserIndex() == ColliderOwner)
        return static_cast<Collider*>(object.getUserPointer());
    const auto& parts = static_cast<const Rigidbody*>(object.getUserPointer())->GetColliders();
    // A body of one collider reports its shape's own part numbers (triangles of a mesh).
    if (parts.size() == 1) return parts.front();
    // The child index selects from GetColliders, so that list must keep the order of the compound
    // shape's children. An index of -1 or past the end gives null.
    return part >= 0 && static_cast<std::size_t>(part) < parts.size() ? parts[part] : nullptr;
}

Rigidbody* RigidbodyOf(const btCollisionObject& object) {
    if (object.getUserIndex() == BodyOwner) return static_cast<Rigidbody*>(object.getUserPointer());
    return static_cast<const Collider*>(object.getUserPointer())->GetAttachedRigidbody();
}

GameObject& GameObjectOf(const btCollisionObject& object) {
    if (object.getUserIndex() == BodyOwner)
        return static_cast<Rigidbody*>(object.getUserPointer())->GetGameObject();
    return static_cast<Collider*>(object.getUserPointer())->GetGameObject();
}

bool IsTrigger(const btCollisionObject& object) {
    return !object.hasContactResponse();
}

}  // namespace Engine
