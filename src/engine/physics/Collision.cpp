/*
 * Reaches the other object and its body through the collider pointer, which must be set.
 */
#include "engine/physics/Collision.h"

#include "engine/physics/Collider.h"

namespace Engine {

GameObject& Collision::GetGameObject() const {
    return collider->GetGameObject();
}

Rigidbody* Collision::GetRigidbody() const {
    return collider->GetAttachedRigidbody();
}

}  // namespace Engine
