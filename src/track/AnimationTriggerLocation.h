#pragma once

#include "track/AnimationTrigger.h"

namespace Orbvale {

// Runs its animations while the ball is inside its trigger volume.
class AnimationTriggerLocation : public AnimationTrigger {
public:
    static void Register(Engine::ComponentRegistry& registry);

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
};

}  // namespace Orbvale
