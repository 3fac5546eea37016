/*
 * Wraps one btRigidBody that exists from construction, so settings and velocities can be given
 * before the body joins a world. Changes that affect mass or motion type go through
 * PhysicsWorld::Rebuild, which calls AssembleShape and PlaceAt again; drag and collision detection
 * are applied directly. Around a step, BeforeStep carries requested moves or an edited Transform
 * into Bullet, and AfterStep limits the spin and writes the pose back. The syncedPose field links
 * the two: a Transform that differs from it was moved by someone else.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionObjectOwner.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace Engine {

namespace {

// Continuous detection sweeps a sphere this much smaller than the body's inner sphere, so that
// a body already touching a surface can still move along it.
constexpr float SweptSphereFraction = 0.9f;

// Bullet scales a velocity by (1 - damping) ^ step; this is the damping that scales it by
// 1 / (1 + drag × step) over one fixed step.
btScalar ToBulletDamping(float drag) {
    // With a step of 0.02 and a drag of 5, perStep is 1 / 1.1, about 0.909, and the damping is 1 -
    // 0.909^50, about 0.9915. A drag of 0 gives 0.
    const double step = Time::FixedDeltaTime;
    const double perStep = 1.0 / (1.0 + static_cast<double>(drag) * step);
    return static_cast<btScalar>(1.0 - std::pow(perStep, 1.0 / step));
}

void CheckAtLeastZero(float value, std::string_view what) {
    // Written as a negated comparison so that NaN is refused too; isfinite then refuses infinity.
    if (!(value >= 0.0f) || !std::isfinite(value))
        throw std::invalid_argument(fmt::format("{} must be 0 or more, is {}", what, value));
}

}  // namespace

// No motion state is given: AfterStep reads the pose from the body instead. The empty shape stands
// in until AssembleShape sets the real one.
Rigidbody::Rigidbody() : emptyShape(std::make_unique<btEmptyShape>()) {
    body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(
        mass, nullptr, emptyShape.get(), btVector3(0.0f, 0.0f, 0.0f)));
    MarkOwner(*body, *this);
}

Rigidbody::~Rigidbody() = default;

void Rigidbody::SetMass(float kilograms) {
    if (!(kilograms > 0.0f) || !std::isfinite(kilograms))
        throw std::invalid_argument(fmt::format("mass must be above 0, is {}", kilograms));
    if (mass == kilograms) return;
    mass = kilograms;
    // The rebuild recomputes the inertia for the new mass. Outside a world the value simply waits
    // for the next join.
    if (world) world->Rebuild(GetGameObject());
}

void Rigidbody::SetDrag(float perSecond) {
    CheckAtLeastZero(perSecond, "drag");
    drag = perSecond;
    body->setDamping(ToBulletDamping(drag), ToBulletDamping(angularDrag));
}

void Rigidbody::SetAngularDrag(float perSecond) {
    CheckAtLeastZero(perSecond, "angular drag");
    angularDrag = perSecond;
    body->setDamping(ToBulletDamping(drag), ToBulletDamping(angularDrag));
}

// Motion type decides which pairs may form and whether a mesh collider is allowed, so the object
// has to rejoin rather than just change a flag.
void Rigidbody::SetKinematic(bool value) {
    if (isKinematic == value) return;
    isKinematic = value;
    if (world) world->Rebuild(GetGameObject());
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    collisionDetectionMode = mode;
    ApplyCollisionDetection();
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    CheckAtLeastZero(radiansPerSecond, "maximum angular velocity");
    maxAngularVelocity = radiansPerSecond;
}

Vector3 Rigidbody::GetVelocity() const {
    return FromBullet(body->getLinearVelocity());
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    body->setLinearVelocity(ToBullet(velocity));
    WakeUp();
}

Vector3 Rigidbody::GetAngularVelocity() const {
    return FromBullet(body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(Vector3 angularVelocity) {
    body->setAngularVelocity(ToBullet(angularVelocity));
    WakeUp();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic) return;
    // A Force gathers in Bullet and acts over the next step. Any other mode changes the velocity
    // at once by force / mass: 10 on a mass of 2 adds 5.
    if (mode == ForceMode::Force)
        body->applyCentralForce(ToBullet(force));
    else
        body->setLinearVelocity(body->getLinearVelocity() + ToBullet(force / mass));
    WakeUp();
}

// Only stored until BeforeStep, so the last call before a step wins and GetPosition keeps
// returning the old place until then.
void Rigidbody::MovePosition(Vector3 position) {
    targetPosition = position;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    targetRotation = glm::normalize(rotation);
}

Vector3 Rigidbody::GetPosition() const {
    return FromBullet(body->getWorldTransform().getOrigin());
}

Quaternion Rigidbody::GetRotation() const {
    return FromBullet(body->getWorldTransform().getRotation());
}

void Rigidbody::OnEnable() {
    // Of throws when the scene has no physics world, and it runs first so that wantsPhysics is not
    // set in that case. OnDisable tolerates a missing world instead.
    PhysicsWorld& physics = PhysicsWorld::Of(GetScene());
    wantsPhysics = true;
    physics.Refresh(GetGameObject());
}

void Rigidbody::OnDisable() {
    wantsPhysics = false;
    if (PhysicsWorld* physics = GetScene().GetSystem<PhysicsWorld>())
        physics->Refresh(GetGameObject());
}

// Call only while the body is out of the world: the old compound is freed before the new shape is
// set. Child shapes stay owned by their colliders. Bullet takes the shape's origin as the center
// of mass, so the body turns about the object's origin even when its colliders sit off center.
void Rigidbody::AssembleShape(std::vector<Collider*> parts) {
    colliders = std::move(parts);
    compoundShape.reset();
    btCollisionShape* shape = emptyShape.get();
    if (colliders.size() == 1 && colliders.front()->scaledCenter == ZeroVector) {
        shape = colliders.front()->shape.get();
    } else if (!colliders.empty()) {
        compoundShape = std::make_unique<btCompoundShape>();
        for (Collider* part : colliders)
            compoundShape->addChildShape(
                btTransform(btQuaternion::getIdentity(), ToBullet(part->scaledCenter)),
                part->shape.get());
        shape = compoundShape.get();
    }
    body->setCollisionShape(shape);

    // One material per Bullet object: the first collider's speaks for the body.
    const PhysicMaterial material =
        colliders.empty() ? PhysicMaterial{} : colliders.front()->GetMaterial();
    body->setFriction(material.friction);
    body->setRestitution(material.bounciness);

    const int flags = body->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                                    btCollisionObject::CF_KINEMATIC_OBJECT);
    if (isKinematic) {
        body->setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        // Must follow setMassProps, which marks a body of mass 0 as static; these flags overwrite
        // that mark.
        body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        // Without colliders the inertia stays zero, which Bullet treats as unlimited, so torques
        // do not turn the body.
        if (!colliders.empty()) shape->calculateLocalInertia(mass, inertia);
        body->setMassProps(mass, inertia);
        body->setCollisionFlags(flags);
        body->forceActivationState(ACTIVE_TAG);
        body->setDeactivationTime(0.0f);
    }
    body->updateInertiaTensor();
    body->setDamping(ToBulletDamping(drag), ToBulletDamping(angularDrag));
    ApplyCollisionDetection();
}

void Rigidbody::ApplyCollisionDetection() {
    if (collisionDetectionMode != CollisionDetectionMode::Continuous || colliders.empty()) {
        body->setCcdMotionThreshold(0.0f);
        return;
    }
    const Vector3 scale = GetTransform().GetLossyScale();
    // The smallest part decides: inner radii of 0.5 and 0.2 give a threshold of 0.2 and a swept
    // sphere of 0.18.
    float innerRadius = colliders.front()->GetInnerRadius(scale);
    for (const Collider* part : colliders)
        innerRadius = std::min(innerRadius, part->GetInnerRadius(scale));
    // Swept only when it moves further than its inner radius in one step; slower motion is
    // caught by the discrete test.
    body->setCcdMotionThreshold(innerRadius);
    body->setCcdSweptSphereRadius(SweptSphereFraction * innerRadius);
}

void Rigidbody::BeforeStep() {
    movedThisStep = false;
    if (targetPosition || targetRotation) {
        // Starts from the current Bullet pose, so a move of the position alone keeps the rotation,
        // and the reverse.
        btTransform target = body->getWorldTransform();
        if (targetPosition) target.setOrigin(ToBullet(*targetPosition));
        if (targetRotation) target.setRotation(ToBullet(*targetRotation));
        targetPosition.reset();
        targetRotation.reset();
        body->setWorldTransform(target);
        // A kinematic body keeps its last pose as the start of the motion, so Bullet gives it
        // the velocity that carries touching bodies along.
        if (!isKinematic) body->setInterpolationWorldTransform(target);
        WakeUp();
        movedThisStep = true;
        // A requested move takes precedence over an edited Transform, which AfterStep then
        // overwrites because movedThisStep is set.
        return;
    }
    const Pose pose = Pose::Of(GetTransform());
    if (!(pose == syncedPose)) PlaceAt(pose);
}

void Rigidbody::AfterStep() {
    if (!isKinematic) {
        const btVector3 spin = body->getAngularVelocity();
        const btScalar speed = spin.length();
        // A spin of (0, 10, 0) with a maximum of 7 is scaled by 0.7 to (0, 7, 0). A speed of zero
        // never enters here, so there is no division by zero.
        if (speed > maxAngularVelocity)
            body->setAngularVelocity(spin * (maxAngularVelocity / speed));
    }
    // Sleeping bodies, and kinematic ones without a requested move, have no new pose to write.
    if (movedThisStep || (!isKinematic && body->isActive())) {
        const Pose pose = FromBullet(body->getWorldTransform());
        GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
        // Read back from the Transform rather than copied from pose: storing it there may round,
        // and the exact comparison in BeforeStep would take the difference for a move by game
        // code.
        syncedPose = Pose::Of(GetTransform());
    }
}

// Setting both transforms makes this a jump: a kinematic body gets no velocity from the distance
// covered. The velocities of a dynamic body are kept.
void Rigidbody::PlaceAt(const Pose& pose) {
    const btTransform transform = ToBullet(pose);
    body->setWorldTransform(transform);
    body->setInterpolationWorldTransform(transform);
    syncedPose = pose;
    WakeUp();
}

void Rigidbody::WakeUp() {
    if (world && !isKinematic) body->activate();
}

}  // namespace Engine
