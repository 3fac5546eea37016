/*
 * Keeps a Bullet world in step with a scene's bodies and colliders. Refresh and Rebuild work per
 * GameObject: Wanted sorts its components into a body, the parts of that body and colliders with
 * their own Bullet object, then Leave takes the old set out and Replace joins the new one and
 * records it in members. AfterFixedUpdates runs the step: Transforms go in, Bullet simulates,
 * poses come out, contacts are reported. The body and collider lists hold plain pointers, so a
 * component has to leave before it is destroyed.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionObjectOwner.h"
#include "engine/physics/ContactReporter.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <stdexcept>

namespace Engine {

namespace {

enum class Motion { Static, Kinematic, Dynamic };

Motion MotionOf(const btCollisionObject& object) {
    if (object.isKinematicObject()) return Motion::Kinematic;
    if (object.isStaticObject()) return Motion::Static;
    return Motion::Dynamic;
}

// Once installed, this callback replaces Bullet's own group and mask test. It is asked when a pair
// forms, not at every step, so a change of motion type or trigger state needs the object to leave
// and join again, as Rebuild does.
class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override {
        const auto& a = *static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        const auto& b = *static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        const Rigidbody* body = RigidbodyOf(a);
        if (body && body == RigidbodyOf(b)) return false;
        const Motion first = MotionOf(a);
        const Motion second = MotionOf(b);
        if (IsTrigger(a) || IsTrigger(b))
            return first != Motion::Static || second != Motion::Static;
        return first == Motion::Dynamic || second == Motion::Dynamic;
    }
};

// Multiplied to the right of a pose, so the offset turns with the object: a scaled center of (0,
// 2, 0) on an object turned 90 degrees about Z ends up 2 units along its -X side in world space.
btTransform Offset(Vector3 scaledCenter) {
    return btTransform(btQuaternion::getIdentity(), ToBullet(scaledCenter));
}

}  // namespace

// Bullet keeps plain pointers to the filter, configuration, dispatcher, broadphase and solver.
// They are declared before the world in the header, and members are destroyed in reverse order, so
// the world goes first; keep that order.
PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene(&scene),
      pairFilter(std::make_unique<PairFilter>()),
      configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher(std::make_unique<btCollisionDispatcher>(configuration.get())),
      broadphase(std::make_unique<btDbvtBroadphase>()),
      solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world(std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                      solver.get(), configuration.get())),
      reporter(std::make_unique<ContactReporter>()) {
    world->setGravity(ToBullet(DefaultGravity));
    // Replays re-simulate runs: the solver must visit its constraints in the same order always.
    world->getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    world->getPairCache()->setOverlapFilterCallback(pairFilter.get());
}

// Leave edits the two lists and the components but not the map, so the loop may walk members while
// calling it. It also clears the components' world pointers, which would otherwise dangle.
PhysicsWorld::~PhysicsWorld() {
    // Normally nothing is left: components leave at OnDisable, before their scene ends.
    for (const auto& [object, joined] : members) Leave(joined);
}

PhysicsWorld& PhysicsWorld::Of(const Scene& scene) {
    if (PhysicsWorld* physics = scene.GetSystem<PhysicsWorld>()) return *physics;
    throw std::logic_error("scene \"" + scene.GetName() +
                           "\" has no physics world: RegisterPhysics must run before it loads");
}

Vector3 PhysicsWorld::GetGravity() const {
    return FromBullet(world->getGravity());
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    world->setGravity(ToBullet(gravity));
}

btCollisionWorld& PhysicsWorld::GetCollisionWorld() {
    return *world;
}

void PhysicsWorld::SetHeld(bool value) {
    held = value;
}

void PhysicsWorld::AfterFixedUpdates() {
    if (held) return;
    PushTransforms();
    // With 0 substeps Bullet keeps no time accumulator of its own and simulates the given length
    // in one go.
    world->stepSimulation(Time::FixedDeltaTime, 0, Time::FixedDeltaTime);
    // Poses are written back before the report, so callbacks find the Transforms where this step
    // left them, and a callback that enables or disables components cannot disturb this loop.
    for (Rigidbody* body : bodies) body->AfterStep();
    FollowBodies();
    reporter->Report(*dispatcher);
}

// An unchanged set returns early and leaves the Bullet objects alone. Otherwise the whole object
// rejoins, because one component can change the role of others: without its Rigidbody, a solid
// collider turns from a part into a static object of its own.
void PhysicsWorld::Refresh(GameObject& object) {
    const Members before = MembersOf(object);
    Members wanted = Wanted(object);
    if (wanted == before) return;
    Leave(before);
    Replace(object, before, std::move(wanted));
}

// Does not compare the sets as Refresh does, since a changed setting can leave them equal. The
// shape is dropped only after Leave, while no object in the Bullet world points to it.
void PhysicsWorld::Rebuild(GameObject& object, Collider* reshaped) {
    const Members before = MembersOf(object);
    Leave(before);
    if (reshaped) reshaped->shape.reset();
    Replace(object, before, Wanted(object));
}

PhysicsWorld::Members PhysicsWorld::MembersOf(const GameObject& object) const {
    const auto found = members.find(&object);
    return found == members.end() ? Members{} : found->second;
}

void PhysicsWorld::Replace(GameObject& object, const Members& before, Members after) {
    Forget(before, after);
    Join(object, after);
    if (after.IsEmpty())
        members.erase(&object);
    else
        members[&object] = std::move(after);
}

// The first body that wants physics wins. Triggers get their own object even beside a body,
// because the no-contact-response flag applies to a whole Bullet object.
PhysicsWorld::Members PhysicsWorld::Wanted(GameObject& object) {
    Members wanted;
    for (const auto& component : object.GetAllComponents())
        if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && body->wantsPhysics) {
            wanted.body = body;
            break;
        }
    for (const auto& component : object.GetAllComponents()) {
        auto* collider = dynamic_cast<Collider*>(component.get());
        if (!collider || !collider->wantsPhysics) continue;
        if (collider->isTrigger || !wanted.body)
            wanted.ownObjects.push_back(collider);
        else
            wanted.parts.push_back(collider);
    }
    // Bullet cannot move a triangle mesh by forces, nor combine one with other parts: a mesh
    // can only be the whole shape of a kinematic body, at its origin.
    const bool meshAllowed = wanted.body && wanted.body->isKinematic && wanted.parts.size() == 1 &&
                             wanted.parts.front()->center == ZeroVector;
    std::erase_if(wanted.parts, [&](const Collider* part) {
        if (!part->IsTriangleMesh() || meshAllowed) return false;
        spdlog::error(
            "scene \"{}\": object \"{}\": a mesh collider can only be the whole shape of a "
            "kinematic body, centred on it; it is left out of the body",
            scene->GetName(), object.GetName());
        return true;
    });
    return wanted;
}

void PhysicsWorld::Leave(const Members& joined) {
    if (Rigidbody* body = joined.body; body && body->world) {
        world->removeRigidBody(body->body.get());
        std::erase(bodies, body);
        body->world = nullptr;
        body->colliders.clear();
    }
    for (Collider* part : joined.parts) {
        part->world = nullptr;
        part->attachedBody = nullptr;
    }
    for (Collider* collider : joined.ownObjects) {
        // A collider whose shape could not be made is recorded in members but never joined, and
        // its null world marks that.
        if (!collider->world) continue;
        world->removeCollisionObject(collider->ownObject.get());
        std::erase(ownObjectColliders, collider);
        collider->world = nullptr;
        collider->attachedBody = nullptr;
    }
}

// A collider that only changes between part and own object counts as staying. After a change of
// mass the two sets are equal, so nothing is forgotten.
void PhysicsWorld::Forget(const Members& before, const Members& after) {
    const auto stays = [&](const Collider* collider) {
        return std::find(after.parts.begin(), after.parts.end(), collider) != after.parts.end() ||
               std::find(after.ownObjects.begin(), after.ownObjects.end(), collider) !=
                   after.ownObjects.end();
    };
    for (const auto* list : {&before.parts, &before.ownObjects})
        for (const Collider* collider : *list)
            if (!stays(collider)) reporter->Forget(*collider);
}

void PhysicsWorld::Join(GameObject& object, const Members& joining) {
    const Vector3 scale = object.GetTransform().GetLossyScale();
    // A collider whose shape cannot be made (its reason is logged) stays out of Bullet.
    const auto ready = [&](Collider& collider) {
        collider.scaledCenter = collider.center * scale;
        // Shapes are built for one scale and reused while it holds, so a rejoin at the same scale
        // is cheap. A null shape is tried again at the next join.
        if (!collider.shape || collider.shapeScale != scale) {
            collider.shape = collider.CreateShape(scale);
            collider.shapeScale = scale;
        }
        return collider.shape != nullptr;
    };
    if (Rigidbody* body = joining.body) {
        std::vector<Collider*> parts;
        for (Collider* part : joining.parts)
            if (ready(*part)) parts.push_back(part);
        // Mass, flags and pose must be set before addRigidBody, which uses the mass to work out
        // the gravity force and the flags to tell static bodies from moving ones.
        body->AssembleShape(parts);
        body->PlaceAt(Pose::Of(object.GetTransform()));
        world->addRigidBody(body->body.get());
        body->world = this;
        bodies.push_back(body);
        for (Collider* part : parts) {
            part->world = this;
            part->attachedBody = body;
        }
    }
    // Own objects come after the body, since JoinOwnObject reads the pose that PlaceAt has just
    // given it.
    for (Collider* collider : joining.ownObjects)
        if (ready(*collider)) JoinOwnObject(object, *collider, joining.body);
}

void PhysicsWorld::JoinOwnObject(GameObject& object, Collider& collider, Rigidbody* body) {
    if (!collider.ownObject) collider.ownObject = std::make_unique<btCollisionObject>();
    btCollisionObject& own = *collider.ownObject;
    own.setCollisionShape(collider.shape.get());
    MarkOwner(own, collider);
    own.setFriction(collider.material.friction);
    own.setRestitution(collider.material.bounciness);
    // The Bullet object is reused between joins, so flags from its earlier role are cleared first.
    int flags = own.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (collider.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    collider.attachedBody = body;
    if (body) {
        // Moves with the body, set to its pose around every step.
        own.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet skips a pair when both sides are inactive. Staying active lets this object keep
        // meeting others while its body sleeps.
        own.forceActivationState(DISABLE_DEACTIVATION);
        own.setWorldTransform(body->body->getWorldTransform() * Offset(collider.scaledCenter));
    } else {
        own.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
        // Forced because setActivationState would not leave DISABLE_DEACTIVATION, which a reused
        // object may still have from when it followed a body.
        own.forceActivationState(ISLAND_SLEEPING);
        collider.syncedPose = Pose::Of(object.GetTransform());
        own.setWorldTransform(ToBullet(collider.syncedPose) * Offset(collider.scaledCenter));
    }
    world->addCollisionObject(&own);
    collider.world = this;
    ownObjectColliders.push_back(&collider);
}

void PhysicsWorld::PushTransforms() {
    for (Rigidbody* body : bodies) body->BeforeStep();
    for (Collider* collider : ownObjectColliders) {
        if (collider->attachedBody) continue;
        const Pose pose = Pose::Of(collider->GetTransform());
        if (pose == collider->syncedPose) continue;
        collider->syncedPose = pose;
        collider->ownObject->setWorldTransform(ToBullet(pose) * Offset(collider->scaledCenter));
    }
    // Comes last because BeforeStep may have moved the bodies that these colliders follow.
    FollowBodies();
}

void PhysicsWorld::FollowBodies() {
    for (Collider* collider : ownObjectColliders)
        if (const Rigidbody* body = collider->attachedBody)
            collider->ownObject->setWorldTransform(body->body->getWorldTransform() *
                                                   Offset(collider->scaledCenter));
}

}  // namespace Engine
