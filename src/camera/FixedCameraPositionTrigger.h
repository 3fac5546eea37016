#pragma once

#include "engine/core/Component.h"

namespace Engine {
class ComponentRegistry;
class Transform;
}  // namespace Engine

namespace Orbvale {

// A trigger volume in which the ball's camera takes a fixed placement.
class FixedCameraPositionTrigger : public Engine::Component {
public:
    Engine::Transform* fixedPosition = nullptr;

    static void Register(Engine::ComponentRegistry& registry);

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
};

}  // namespace Orbvale
