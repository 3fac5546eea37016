#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Orbvale {

// Makes the camera rig, its wall-clip guard and the fixed camera position trigger known to
// scene files.
void RegisterCameraComponents(Engine::ComponentRegistry& registry);

}  // namespace Orbvale
