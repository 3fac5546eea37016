#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Orbvale {

// Lets scene files declare the play session's components.
void RegisterSessionComponents(Engine::ComponentRegistry& registry);

}  // namespace Orbvale
