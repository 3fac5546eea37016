#pragma once

#include "engine/core/Component.h"

namespace Engine {
class ComponentRegistry;
class ParticleSystem;
}  // namespace Engine

namespace Orbvale {

// Sits on each spark effect the braking ball spawns and removes it once the effect is over.
class SparkController : public Engine::Component {
public:
    // The effect on the spark object; found on the object when the template leaves it unset.
    Engine::ParticleSystem* spark = nullptr;

    static void Register(Engine::ComponentRegistry& registry);

    // Sparks grow with the ball's speed: their start size becomes half of it.
    void SetSize(float size);

    void Awake() override;
    void Update() override;
};

}  // namespace Orbvale
