#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Orbvale {

// Lets scene files declare the HUD and its animations.
void RegisterHudComponents(Engine::ComponentRegistry& registry);

}  // namespace Orbvale
