#pragma once

#include "engine/core/Component.h"

namespace Engine {
class ComponentRegistry;
}

namespace Orbvale {

// The finish area: a ball inside it times its stay.
class FinishLineTrigger : public Engine::Component {
public:
    static void Register(Engine::ComponentRegistry& registry);

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
};

}  // namespace Orbvale
