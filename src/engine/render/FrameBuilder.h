#pragma once

#include "engine/render/RenderFrame.h"

namespace Engine {

class Scene;

// Gathers what the scene shows into a RenderFrame: its main camera, light and sky, every mesh
// renderer and particle on an active object, with placements interpolated between the last two
// fixed steps when the scene keeps a PoseHistory.
RenderFrame BuildRenderFrame(const Scene& scene);

}  // namespace Engine
