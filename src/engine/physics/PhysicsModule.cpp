/*
 * Connects the physics components to scene loading. Through and ThroughEnum wrap a component's
 * setter as a field reader, so a value from a scene file meets the same checks as one set by code.
 * RegisterPhysics uses them to declare the component types and their fields, with AddCollider
 * supplying the fields the collider types share, and then adds the factory that builds a
 * PhysicsWorld for a scene.
 */
#include "engine/physics/PhysicsModule.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TriggerLogger.h"

#include <stdexcept>
#include <type_traits>

namespace Engine {

namespace {

// A field read as the setter's argument and handed to it; what the setter refuses becomes the
// loader's error, so files and code share one check.
template <class Owner, class Argument>
auto Through(void (Owner::*set)(Argument)) {
    return [set](Owner& component, const nlohmann::json& value, FieldContext& context) {
        std::remove_cvref_t<Argument> argument{};
        // Reading stays outside the try block, so an error raised by the reader passes on as it
        // is; only the setter's std::invalid_argument becomes a FieldError. A mass of 0, for
        // example, is refused by SetMass, and its message goes into the FieldError.
        FieldKind<std::remove_cvref_t<Argument>>::Read(value, argument, context);
        try {
            (component.*set)(argument);
        } catch (const std::invalid_argument& error) {
            throw FieldError(error.what());
        }
    };
}

template <class Owner, class E>
auto ThroughEnum(void (Owner::*set)(E), EnumNames<E> names) {
    // The name table is moved into the returned reader, which runs after this call has ended and
    // so must own it.
    return [set, names = std::move(names)](Owner& component, const nlohmann::json& value,
                                           FieldContext&) {
        E argument{};
        ReadEnum(value, argument, names);
        (component.*set)(argument);
    };
}

// The setters belong to Collider, so the same readers serve any T derived from it. The builder is
// returned so that the caller can chain the fields of its own shape.
template <class T>
ComponentTypeBuilder<T> AddCollider(ComponentRegistry& registry, std::string name) {
    return registry.Add<T>(std::move(name))
        .Field("isTrigger", Through(&Collider::SetTrigger))
        .Field("material", Through(&Collider::SetMaterial))
        .Field("center", Through(&Collider::SetCenter));
}

}  // namespace

void RegisterPhysics(Runtime& runtime) {
    ComponentRegistry& registry = runtime.GetRegistry();
    RegisterMeshFilter(registry);
    registry.Add<Rigidbody>("Rigidbody")
        .Field("mass", Through(&Rigidbody::SetMass))
        .Field("drag", Through(&Rigidbody::SetDrag))
        .Field("angularDrag", Through(&Rigidbody::SetAngularDrag))
        .Field("isKinematic", Through(&Rigidbody::SetKinematic))
        .Field("collisionDetection",
               ThroughEnum(&Rigidbody::SetCollisionDetectionMode,
                           EnumNames<CollisionDetectionMode>{
                               {"Discrete", CollisionDetectionMode::Discrete},
                               {"Continuous", CollisionDetectionMode::Continuous}}))
        .Field("maxAngularVelocity", Through(&Rigidbody::SetMaxAngularVelocity));
    AddCollider<BoxCollider>(registry, "BoxCollider").Field("size", Through(&BoxCollider::SetSize));
    AddCollider<SphereCollider>(registry, "SphereCollider")
        .Field("radius", Through(&SphereCollider::SetRadius));
    AddCollider<CapsuleCollider>(registry, "CapsuleCollider")
        .Field("radius", Through(&CapsuleCollider::SetRadius))
        .Field("height", Through(&CapsuleCollider::SetHeight))
        .Field("direction", ThroughEnum(&CapsuleCollider::SetDirection,
                                        EnumNames<CapsuleDirection>{{"X", CapsuleDirection::X},
                                                                    {"Y", CapsuleDirection::Y},
                                                                    {"Z", CapsuleDirection::Z}}));
    AddCollider<MeshCollider>(registry, "MeshCollider");
    registry.Add<TriggerLogger>("TriggerLogger");
    // The new world keeps a pointer to the scene passed in here, so a world serves one scene and
    // must not outlive it.
    runtime.AddSceneSystem([](Scene& scene) { return std::make_unique<PhysicsWorld>(scene); });
}

}  // namespace Engine
