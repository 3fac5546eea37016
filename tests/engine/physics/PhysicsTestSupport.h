#pragma once

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Testing {

// The default scene gravity and one fixed step, as the expected motions are worked out with.
constexpr float Gravity = 9.81f;
constexpr float Step = Time::FixedDeltaTime;

// One contact or trigger callback as a component heard it.
struct ContactEvent {
    std::string callback;  // "CollisionEnter", "TriggerStay", ...
    std::string other;     // the other object's name
    std::int64_t step;     // fixed steps run when it came
    Collision collision;   // a copy, for collision callbacks
};

// Keeps every contact and trigger callback of its object.
class ContactRecorder : public Component {
public:
    std::vector<ContactEvent> events;

    // The callback names in order, consecutive repeats folded: "CollisionEnter",
    // "CollisionStay", "CollisionExit"; only those about `other` when it is given.
    std::vector<std::string> Sequence(std::string_view other = {}) const;
    std::vector<const ContactEvent*> Of(std::string_view callback) const;

    void OnCollisionEnter(const Collision& collision) override {
        Note("CollisionEnter", collision);
    }
    void OnCollisionStay(const Collision& collision) override { Note("CollisionStay", collision); }
    void OnCollisionExit(const Collision& collision) override { Note("CollisionExit", collision); }
    void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }

private:
    void Note(std::string callback, const Collision& collision);
    void Note(std::string callback, Collider& other);
};

// Adds a force to its object's body in every fixed step, from a fixed sequence over the steps,
// and records the positions of the watched objects before it.
class StepDriver : public Component {
public:
    std::vector<GameObject*> watched;
    float strength = 5.0f;

    // Every watched position, step after step, in every driver's lifetime.
    static std::vector<Vector3>& Recording();

    void FixedUpdate() override;

private:
    int step = 0;
};

// A runtime over the physics test content with physics and the test components registered.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest();

    void Load(std::string_view scene) { runtime.LoadSceneNow(scene); }
    void RunSteps(int steps) {
        for (int i = 0; i < steps; ++i) runtime.RunFrame(Time::FixedDeltaTime);
    }
    Scene& ActiveScene() { return runtime.GetActiveScene(); }
    GameObject& Object(std::string_view name);
    template <class T>
    T& Get(std::string_view name) {
        T* component = Object(name).GetComponent<T>();
        if (!component) throw std::runtime_error("no such component on " + std::string(name));
        return *component;
    }

    Runtime runtime;
};

}  // namespace Engine::Testing
