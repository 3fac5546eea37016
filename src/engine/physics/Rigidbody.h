#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Pose.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class btCompoundShape;
class btEmptyShape;
class btRigidBody;

namespace Engine {

class Collider;
class PhysicsWorld;

enum class CollisionDetectionMode : std::int32_t {
    Discrete = 0,
    // Swept against static geometry each step, so that a fast body cannot pass through it.
    Continuous = 1,
};

enum class ForceMode : std::int32_t {
    // Acts during the coming physics step; forces added before it sum up.
    Force = 0,
    // Changes the velocity at once by impulse / mass.
    Impulse = 1,
};

// A body that physics moves. A dynamic body is moved by gravity, forces and contacts; a
// kinematic one only by MovePosition/MoveRotation (which carry what it touches along) and by its
// Transform, and nothing pushes it. Its shape is made of the solid colliders on its object; its
// centre of mass is the object's origin. It takes part in physics from OnEnable to OnDisable;
// while it does, moving its Transform places it anew at the next fixed step.
class Rigidbody : public Component {
public:
    static constexpr float DefaultMaxAngularVelocity = 7.0f;  // radians per second

    Rigidbody();
    ~Rigidbody() override;

    float GetMass() const { return mass; }
    // Kilograms, above 0 (std::invalid_argument otherwise), as for every setter's range below.
    void SetMass(float kilograms);
    // Per second, 0 or more: each step the velocity shrinks by the factor 1 / (1 + drag × step).
    float GetDrag() const { return drag; }
    void SetDrag(float perSecond);
    float GetAngularDrag() const { return angularDrag; }
    void SetAngularDrag(float perSecond);
    bool IsKinematic() const { return isKinematic; }
    void SetKinematic(bool value);
    CollisionDetectionMode GetCollisionDetectionMode() const { return collisionDetectionMode; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    // Enforced after every physics step; 0 or more.
    float GetMaxAngularVelocity() const { return maxAngularVelocity; }
    void SetMaxAngularVelocity(float radiansPerSecond);

    Vector3 GetVelocity() const;
    void SetVelocity(Vector3 velocity);
    // Radians per second about each world axis.
    Vector3 GetAngularVelocity() const;
    void SetAngularVelocity(Vector3 angularVelocity);
    // Through the centre of mass, in world space; kinematic bodies ignore forces.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // The pose the body moves to during the coming physics step (a kinematic body carries what
    // it touches along; a dynamic one is placed there).
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);
    // The body's pose as physics has it.
    Vector3 GetPosition() const;
    Quaternion GetRotation() const;

    // The solid colliders that make its shape, in the order of the shape's parts; empty while it
    // is not in physics.
    const std::vector<Collider*>& GetColliders() const { return colliders; }
    bool IsInPhysics() const { return world != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    // Called by PhysicsWorld while the body is out of the Bullet world.
    void AssembleShape(std::vector<Collider*> parts);
    void ApplyCollisionDetection();
    // Around a physics step.
    void BeforeStep();
    void AfterStep();
    void PlaceAt(const Pose& pose);
    void WakeUp();

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool isKinematic = false;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
    float maxAngularVelocity = DefaultMaxAngularVelocity;

    bool wantsPhysics = false;  // between OnEnable and OnDisable
    PhysicsWorld* world = nullptr;
    std::vector<Collider*> colliders;
    std::unique_ptr<btEmptyShape> emptyShape;
    std::unique_ptr<btCompoundShape> compoundShape;
    std::unique_ptr<btRigidBody> body;
    std::optional<Vector3> targetPosition;
    std::optional<Quaternion> targetRotation;
    bool movedThisStep = false;
    Pose syncedPose;
};

}  // namespace Engine
