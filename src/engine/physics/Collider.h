#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Pose.h"

#include <memory>

class btCollisionObject;
class btCollisionShape;

namespace Engine {

class PhysicsWorld;
class Rigidbody;

// A collision shape of its object. With a Rigidbody on the same object a solid collider is part
// of that body's shape; otherwise it is static geometry that follows its Transform. A trigger
// has no contact response: it reports what enters, stays in and leaves it (and moves with the
// object's Rigidbody, if there is one). A collider takes part in physics from OnEnable to
// OnDisable; its shape takes the object's scale at the time it joins.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool value);
    const PhysicMaterial& GetMaterial() const { return material; }
    // std::invalid_argument for values CheckPhysicMaterial refuses.
    void SetMaterial(const PhysicMaterial& value);
    // The shape's centre in the object's space.
    Vector3 GetCenter() const { return center; }
    void SetCenter(Vector3 value);

    // The body it moves with, while it takes part in physics.
    Rigidbody* GetAttachedRigidbody() const { return attachedBody; }
    bool IsInPhysics() const { return world != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The Bullet shape at this object scale, around the centre; null when there is nothing to
    // collide with (the reason is logged).
    virtual std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const = 0;
    // The radius of the largest sphere about the centre inside the shape, at this scale.
    virtual float GetInnerRadius(Vector3 scale) const = 0;
    // Triangle meshes have no inside: they are never triggers nor parts of a dynamic body.
    virtual bool IsTriangleMesh() const { return false; }
    // A parameter of the shape changed: the shape is made again.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    bool isTrigger = false;
    PhysicMaterial material;
    Vector3 center{0.0f};

    // Kept by PhysicsWorld while the collider takes part.
    bool wantsPhysics = false;  // between OnEnable and OnDisable
    PhysicsWorld* world = nullptr;
    Rigidbody* attachedBody = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    Vector3 shapeScale{0.0f};    // the object scale the shape was made for
    Vector3 scaledCenter{0.0f};  // the centre at the object's scale
    // Its own collision object when it is not part of a body's shape (static or trigger).
    std::unique_ptr<btCollisionObject> ownObject;
    Pose syncedPose;
};

}  // namespace Engine
