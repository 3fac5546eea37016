/*
 * Registers the camera marker under the name scene files use for it.
 */
#include "ui/MainCameraController.h"

#include "engine/core/ComponentRegistry.h"

namespace Orbvale {

void MainCameraController::Register(Engine::ComponentRegistry& registry) {
    registry.Add<MainCameraController>("MainCameraController");
}

}  // namespace Orbvale
