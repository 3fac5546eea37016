#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Orbvale {

// Lets scene files declare the menu screens, the level lists, the advert scene and the
// screens' helpers.
void RegisterMenuComponents(Engine::ComponentRegistry& registry);

}  // namespace Orbvale
