/*
 * Gives the physics tests a recorder of contact callbacks, a driver that pushes a body and logs
 * positions, and a fixture that makes both available to scenes. The recorder stores events in the
 * order they arrive, with the fixed step of each, and its queries filter that list. The driver's
 * log is static, so it is shared between runtimes and has to be cleared before a run.
 */
#include "PhysicsTestSupport.h"

#include "engine/physics/PhysicsModule.h"

#include <cmath>

namespace Engine::Testing {

std::vector<std::string> ContactRecorder::Sequence(std::string_view other) const {
    std::vector<std::string> sequence;
    // Filtering comes before repeats are merged, so events with other objects do not split a run.
    // Enter, Stay, Stay, Exit becomes Enter, Stay, Exit.
    for (const ContactEvent& event : events)
        if ((other.empty() || event.other == other) &&
            (sequence.empty() || sequence.back() != event.callback))
            sequence.push_back(event.callback);
    return sequence;
}

std::vector<const ContactEvent*> ContactRecorder::Of(std::string_view callback) const {
    std::vector<const ContactEvent*> found;
    for (const ContactEvent& event : events)
        if (event.callback == callback) found.push_back(&event);
    return found;
}

void ContactRecorder::Note(std::string callback, const Collision& collision) {
    events.push_back({std::move(callback), collision.GetGameObject().GetName(),
                      GetTime().GetFixedStepCount(), collision});
}

void ContactRecorder::Note(std::string callback, Collider& other) {
    events.push_back(
        {std::move(callback), other.GetGameObject().GetName(), GetTime().GetFixedStepCount(), {}});
}

std::vector<Vector3>& StepDriver::Recording() {
    static std::vector<Vector3> positions;
    return positions;
}

void StepDriver::FixedUpdate() {
    // Logged before this step's force is added; each step appends one position per watched object,
    // in the same order.
    for (const GameObject* object : watched)
        Recording().push_back(object->GetTransform().GetPosition());
    ++step;
    // The force depends on the count of steps and not on time, so it is the same at any frame
    // rate.
    const float phase = static_cast<float>(step);
    GetComponent<Rigidbody>()->AddForce(
        strength * Vector3{std::sin(phase * 0.1f), 0.0f, std::cos(phase * 0.07f)});
}

PhysicsTest::PhysicsTest()
    : runtime(RuntimeOptions{ORBVALE_PHYSICS_TEST_CONTENT_DIR, std::nullopt}) {
    // Types are registered before a test loads a scene, so that the scene can name them.
    RegisterPhysics(runtime);
    runtime.GetRegistry().Add<ContactRecorder>("ContactRecorder");
    runtime.GetRegistry()
        .Add<StepDriver>("StepDriver")
        .Field("watched", &StepDriver::watched)
        .Field("strength", &StepDriver::strength);
    StepDriver::Recording().clear();
}

GameObject& PhysicsTest::Object(std::string_view name) {
    GameObject* object = ActiveScene().FindObject(name);
    // Throws so that a wrong name fails the test with that name instead of dereferencing null.
    if (!object) throw std::runtime_error("no object " + std::string(name));
    return *object;
}

}  // namespace Engine::Testing
