#pragma once

#include "engine/core/Component.h"

namespace Engine {
class ComponentRegistry;
}

namespace Orbvale {

// Marks the camera object of a scene, so that code can find it by type; it has no behaviour.
class MainCameraController : public Engine::Component {
public:
    static void Register(Engine::ComponentRegistry& registry);
};

}  // namespace Orbvale
