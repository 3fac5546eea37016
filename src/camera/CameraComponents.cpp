/*
 * Passes one registry to the Register function of each camera component, so a caller needs just
 * this entry point.
 */
#include "camera/CameraComponents.h"

#include "camera/FixedCameraPositionTrigger.h"
#include "camera/FollowBall.h"
#include "camera/ProtectCameraFromWallClip.h"

namespace Orbvale {

void RegisterCameraComponents(Engine::ComponentRegistry& registry) {
    FollowBall::Register(registry);
    ProtectCameraFromWallClip::Register(registry);
    FixedCameraPositionTrigger::Register(registry);
}

}  // namespace Orbvale
