#pragma once

#include "engine/core/Component.h"

namespace Engine {
class ComponentRegistry;
}

namespace Orbvale {

// Marks the administrator's loop scene; it has no behaviour.
class AdminLoop : public Engine::Component {
public:
    static void Register(Engine::ComponentRegistry& registry);
};

}  // namespace Orbvale
