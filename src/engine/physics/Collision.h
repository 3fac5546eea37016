#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;

// One point where two colliders touch, seen from the collider whose object is told.
struct ContactPoint {
    Vector3 point{0.0f};   // on the other collider's surface
    Vector3 normal{0.0f};  // unit length, from the other collider towards this one
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    float separation = 0.0f;  // distance between the surfaces, negative while they overlap
};

// What a collision callback receives about the other collider. Valid only during the callback:
// copy what you keep.
struct Collision {
    Collider* collider = nullptr;  // the other collider
    // The points within the contact tolerance; none when the collision ends.
    std::vector<ContactPoint> contacts;
    // What the latest step's contact response gave this side: the sum over the contacts of
    // normal × normal impulse (newton seconds).
    Vector3 impulse{0.0f};

    GameObject& GetGameObject() const;
    // The other collider's body, if it has one.
    Rigidbody* GetRigidbody() const;
};

}  // namespace Engine
