#pragma once

#include "engine/core/Component.h"

namespace Engine {
class ComponentRegistry;
}

namespace Orbvale {

class AnimationTrigger;

// The indicator shown while a result is being saved: its animations run from the moment it
// appears.
class SavingWaitScreen : public Engine::Component {
public:
    AnimationTrigger* trigger = nullptr;

    static void Register(Engine::ComponentRegistry& registry);

    void Start() override;
};

}  // namespace Orbvale
