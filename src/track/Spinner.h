#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class ComponentRegistry;
class Rigidbody;
}  // namespace Engine

namespace Orbvale {

// Turns its object steadily during the run. An object with a body turns through the physics
// engine's kinematic move, so that what it touches is carried along.
class Spinner : public Engine::Component {
public:
    // Without a body: the turning axis, in the object's own space. With a body: the turn rate
    // about each axis, as Euler angles. Both give the same rate for a unit vector.
    Engine::Vector3 direction{0.0f};
    float speed = 0.0f;  // degrees per second

    static void Register(Engine::ComponentRegistry& registry);

    bool HasBody() const { return hasBody; }

    void Start() override;
    void FixedUpdate() override;

private:
    Engine::Rigidbody* body = nullptr;
    bool hasBody = false;
};

}  // namespace Orbvale
