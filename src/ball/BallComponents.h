#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Orbvale {

// Makes the ball, its sparks, the input and every control scheme known to scene files.
void RegisterBallComponents(Engine::ComponentRegistry& registry);

}  // namespace Orbvale
