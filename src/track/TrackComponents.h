#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Orbvale {

// Lets scene files place the camera and force triggers, the spring board, the magnet, the moving
// obstacles and the animation triggers.
void RegisterTrackComponents(Engine::ComponentRegistry& registry);

}  // namespace Orbvale
