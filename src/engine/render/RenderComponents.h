#pragma once

namespace Engine {

class ComponentRegistry;

// Adds the camera, mesh renderer, light, environment and particle system types with their
// designer-set fields, for windowed and headless runs alike.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace Engine
