#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/StepCallbacks.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

class GameObject;
class Transform;
class Scene;
class Runtime;
class Time;
// Defined by the physics module; components receive them in their contact callbacks.
struct Collision;
class Collider;

// Behaviour attached to a GameObject. The engine calls, per component:
//
//   Awake        once, when its object exists and is active (scene load, instantiation,
//                AddComponent)
//   OnEnable     after Awake, and whenever the component becomes active and enabled again
//   Start        once, before its first FixedUpdate or Update
//   FixedUpdate  every fixed step, while active and enabled
//   Update       every frame, while active and enabled
//   LateUpdate   every frame after Update, while active and enabled
//   OnDisable    when it stops being active and enabled (also before OnDestroy and before it is
//                carried into another scene)
//   OnDestroy    once, when it or its object is destroyed (only if Awake ran)
//
// Contact callbacks come from the physics module after each physics step. An exception thrown
// from any callback is logged and ends only that callback.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    GameObject& GetGameObject() const { return *gameObject; }
    Transform& GetTransform() const;
    Scene& GetScene() const;
    Runtime& GetRuntime() const;
    Time& GetTime() const;
    template <class T>
    T* GetComponent() const;

    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    // Runs the routine at once up to its first wait; later resumptions follow the frame order.
    // An inactive object cannot start routines (logged; the handle is empty). Routines end with
    // their component and when its object is deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& routine);
    void StopAllRoutines();

    // The registered type name ("BallController"), for messages.
    const std::string& GetTypeName() const { return typeName; }
    const Lifetime& GetLifetime() const { return lifetime; }

private:
    friend class GameObject;
    friend class Scene;

    GameObject* gameObject = nullptr;
    std::string typeName;
    Lifetime lifetime = std::make_shared<const bool>(true);
    std::uint64_t creationOrder = 0;
    StepCallbacks stepCallbacks;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool startQueued = false;
    bool live = false;  // OnEnable ran and OnDisable has not since
    bool destroyRequested = false;
    bool disposing = false;  // its OnDisable/OnDestroy have run; freed at the end of the flush
};

}  // namespace Engine

#include "engine/core/GameObject.h"

template <class T>
T* Engine::Component::GetComponent() const {
    return gameObject->GetComponent<T>();
}
