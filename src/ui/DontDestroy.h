#pragma once

#include "engine/core/Component.h"

namespace Engine {
class ComponentRegistry;
}

namespace Orbvale {

// Keeps its object (with its whole tree) alive across scene loads, from its first frame on.
class DontDestroy : public Engine::Component {
public:
    static void Register(Engine::ComponentRegistry& registry);

    void Start() override;
};

}  // namespace Orbvale
