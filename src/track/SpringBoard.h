#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class ComponentRegistry;
class Rigidbody;
}  // namespace Engine

namespace Orbvale {

// A plate that, when a body lands on it, travels `endPointDiff` at `speed` units per second and
// launches the body when it arrives; it then stays at the end until the next landing puts it
// back at the start. A landing during a travel restarts it, and the last body to land is the one
// launched. A plate without travel launches at once.
class SpringBoard : public Engine::Component {
public:
    // The plate's travel, in its parent's space.
    Engine::Vector3 endPointDiff{0.0f};
    float speed = 1.0f;  // units per second

    static void Register(Engine::ComponentRegistry& registry);

    // Starts a travel that launches this body.
    void Spring(Engine::Rigidbody& obj);

    bool IsStarted() const { return started; }
    // The unit launch direction, in world space.
    Engine::Vector3 GetForce() const { return force; }

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    // The share of the travel covered by now, 0 … 1.
    float TravelShare() const;

    Engine::Vector3 startMarker{0.0f};
    Engine::Vector3 endMarker{0.0f};
    float startTime = 0.0f;
    float journeyLength = 0.0f;
    bool started = false;
    // The launched body may be destroyed during the travel (a projectile leaving the course).
    Engine::Ref<Engine::Rigidbody> ball;
    Engine::Vector3 force{0.0f};
};

}  // namespace Orbvale
