#pragma once

class btCollisionObject;

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;

// A Bullet collision object of the physics world stands for a Rigidbody (whose solid colliders
// are the parts of its shape) or for one collider with an object of its own (static geometry, a
// trigger). The component is kept in the object's user pointer, which of the two in its index.
void MarkOwner(btCollisionObject& object, Rigidbody& body);
void MarkOwner(btCollisionObject& object, Collider& collider);

// The collider touched or hit on `object`; `part` is the child index Bullet reports for a shape
// of several parts. Null for a body without colliders.
Collider* ColliderOf(const btCollisionObject& object, int part);
// The body it is or moves with, if any.
Rigidbody* RigidbodyOf(const btCollisionObject& object);
GameObject& GameObjectOf(const btCollisionObject& object);
bool IsTrigger(const btCollisionObject& object);

}  // namespace Engine
