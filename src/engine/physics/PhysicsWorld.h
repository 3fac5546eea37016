#pragma once

#include "engine/core/Math.h"
#include "engine/core/SceneSystem.h"

#include <memory>
#include <unordered_map>
#include <vector>

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionWorld;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btSequentialImpulseConstraintSolver;

namespace Engine {

class Collider;
class ContactReporter;
class GameObject;
class Rigidbody;
class Scene;

// The Bullet world of one scene: every scene load makes a new one, with its own solver, so no
// state survives a reload. Bodies and colliders join it in the order they are enabled (scene-file
// order when a scene loads). Each fixed step, after every FixedUpdate: Transforms that game code
// moved are pushed to Bullet, Bullet takes one step of exactly the fixed length, the maximum
// angular velocities are enforced, the bodies' poses are written to their Transforms, and the
// contact and trigger callbacks run.
//
// Which pairs meet: a trigger meets anything that moves (a body, dynamic or kinematic, or a
// trigger on one); solid colliders meet when at least one belongs to a dynamic body. The parts
// of one body never meet each other.
class PhysicsWorld final : public SceneSystem {
public:
    // A manifold point counts as contact while its distance is at most this (world units):
    // resting contacts hover around zero and would otherwise begin and end over and over. A
    // trigger therefore notices a collider this much before it overlaps.
    static constexpr float ContactTolerance = 0.02f;
    static constexpr Vector3 DefaultGravity{0.0f, -9.81f, 0.0f};

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    // The scene's world; std::logic_error when the scene has none (RegisterPhysics was not
    // called before it loaded).
    static PhysicsWorld& Of(const Scene& scene);

    Vector3 GetGravity() const;
    void SetGravity(Vector3 gravity);

    // While held, fixed steps leave the world exactly as it is: nothing is pushed, stepped or
    // reported. A world is not held unless asked.
    void SetHeld(bool held);
    bool IsHeld() const { return held; }

    void AfterFixedUpdates() override;

    // The Bullet world, for queries (which leave the simulation as it is).
    btCollisionWorld& GetCollisionWorld();

private:
    friend class Collider;
    friend class Rigidbody;

    // What of one object takes part: its body with the solid colliders that make its shape,
    // and the colliders with Bullet objects of their own.
    struct Members {
        Rigidbody* body = nullptr;
        std::vector<Collider*> parts;
        std::vector<Collider*> ownObjects;

        bool operator==(const Members&) const = default;
        bool IsEmpty() const { return !body && parts.empty() && ownObjects.empty(); }
    };

    // Brings the object's Bullet objects in line with its components that want physics.
    void Refresh(GameObject& object);
    // Makes the object's Bullet objects anew (a setting changed); `reshaped` gets a new shape.
    void Rebuild(GameObject& object, Collider* reshaped = nullptr);
    Members MembersOf(const GameObject& object) const;
    Members Wanted(GameObject& object);
    // Takes the members out of the Bullet world.
    void Leave(const Members& joined);
    // After Leave: the object's members become `after`.
    void Replace(GameObject& object, const Members& before, Members after);
    void Join(GameObject& object, const Members& joining);
    void JoinOwnObject(GameObject& object, Collider& collider, Rigidbody* body);
    void Forget(const Members& before, const Members& after);
    void PushTransforms();
    void FollowBodies();

    Scene* scene;
    std::unique_ptr<btOverlapFilterCallback> pairFilter;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<ContactReporter> reporter;
    bool held = false;
    std::unordered_map<const GameObject*, Members> members;
    // In the order they joined.
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> ownObjectColliders;
};

}  // namespace Engine
