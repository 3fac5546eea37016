#pragma once

#include "engine/core/Component.h"

#include <memory>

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
    // World units a spark may grow to however fast the ball brakes: half the speed of a fast
    // ball would be many times the ball's own size and hide it.
    float maxSize = 0.14f;

    static void Register(Engine::ComponentRegistry& registry);

    // Sparks grow with the ball's speed: their start size becomes half of it, up to maxSize.
    void SetSize(float size);
    // Counts this spark among those alive in `alive` until it goes.
    void CountIn(std::shared_ptr<int> alive);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<int> aliveCount;
};

}  // namespace Orbvale
