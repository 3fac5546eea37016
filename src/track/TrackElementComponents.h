#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Orbvale {

// Lets scene files place the camera and force triggers, the spring board, the magnet and the
// moving obstacles.
void RegisterTrackElementComponents(Engine::ComponentRegistry& registry);

}  // namespace Orbvale
