#pragma once

#include "engine/core/Component.h"

namespace Engine {
class ComponentRegistry;
}

namespace Orbvale {

class BallController;

// Pulls the ball towards its centre, with a force that falls off with the first power of the
// distance, once per fixed step for every collider inside its trigger volume.
class Magnet : public Engine::Component {
public:
    static constexpr float Permeability = 1.0f;

    float magnetForce = 1.0f;

    static void Register(Engine::ComponentRegistry& registry);

    void Start() override;
    void OnTriggerStay(Engine::Collider& other) override;

private:
    BallController* ball = nullptr;
};

}  // namespace Orbvale
