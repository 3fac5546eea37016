/*
 * Button events only set flags; SetInput turns them into one SetControls call per live fixed step,
 * so a held button keeps steering without further events.
 */
#include "ball/OnScreenControls.h"

#include "ball/LocalPlayerInput.h"
#include "engine/core/ComponentRegistry.h"

namespace Orbvale {

void OnScreenControls::Register(Engine::ComponentRegistry& registry) {
    registry.Add<OnScreenControls>("OnScreenControls")
        .Method("PressLeftDown", &OnScreenControls::PressLeftDown)
        .Method("PressLeftUp", &OnScreenControls::PressLeftUp)
        .Method("PressRightDown", &OnScreenControls::PressRightDown)
        .Method("PressRightUp", &OnScreenControls::PressRightUp)
        .Method("PressBrakeDown", &OnScreenControls::PressBrakeDown)
        .Method("PressBrakeUp", &OnScreenControls::PressBrakeUp);
}

void OnScreenControls::SetInput() {
    // With both sides held the result is 1.0; releasing right falls back to -1.0 because
    // leftPressed is still set.
    const float pressure = rightPressed ? 1.0f : leftPressed ? -1.0f : 0.0f;
    input->SetControls(pressure, brakeOn);
}

}  // namespace Orbvale
