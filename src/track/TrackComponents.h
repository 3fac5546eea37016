#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Orbvale {

// Lets scene files declare the animation triggers.
void RegisterTrackComponents(Engine::ComponentRegistry& registry);

}  // namespace Orbvale
