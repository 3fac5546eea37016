/*
 * Stores collider settings and passes their changes on to the physics world. While the collider
 * has a world, a real change rebuilds its object there; otherwise the value just waits until it
 * joins. Enabling and disabling only set a wish, which the world's Refresh then acts on.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

#include <stdexcept>

namespace Engine {

Collider::Collider() = default;

Collider::~Collider() = default;

void Collider::SetTrigger(bool value) {
    if (value && IsTriangleMesh())
        throw std::invalid_argument("a mesh collider cannot be a trigger: it has no inside");
    if (isTrigger == value) return;
    isTrigger = value;
    if (world) world->Rebuild(GetGameObject());
}

void Collider::SetMaterial(const PhysicMaterial& value) {
    CheckPhysicMaterial(value);
    if (material == value) return;
    material = value;
    if (world) world->Rebuild(GetGameObject());
}

void Collider::SetCenter(Vector3 value) {
    if (center == value) return;
    center = value;
    if (world) world->Rebuild(GetGameObject());
}

// Outside physics there is nothing to rebuild, but a shape left from earlier parameters must go.
void Collider::ShapeChanged() {
    if (world)
        world->Rebuild(GetGameObject(), this);
    else
        shape.reset();
}

void Collider::OnEnable() {
    PhysicsWorld& physics = PhysicsWorld::Of(GetScene());
    // Set before Refresh, which looks at the object's colliders.
    wantsPhysics = true;
    physics.Refresh(GetGameObject());
}

void Collider::OnDisable() {
    wantsPhysics = false;
    if (PhysicsWorld* physics = GetScene().GetSystem<PhysicsWorld>())
        physics->Refresh(GetGameObject());
}

}  // namespace Engine
