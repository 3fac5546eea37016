/*
 * Turns the keys held in a fixed step into one SetControls call. InGameControls::FixedUpdate runs
 * SetInput before it records the frame, so the values are in place by then.
 */
#include "ball/KeyboardControls.h"

#include "ball/LocalPlayerInput.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/platform/input/Input.h"

namespace Orbvale {

void KeyboardControls::Register(Engine::ComponentRegistry& registry) {
    registry.Add<KeyboardControls>("KeyboardControls");
}

void KeyboardControls::SetInput() {
    using Engine::KeyCode;
    const Engine::Input& keys = Engine::Input::Of(GetRuntime());
    const float pressure = keys.GetKey(KeyCode::RightArrow)  ? 1.0f
                           : keys.GetKey(KeyCode::LeftArrow) ? -1.0f
                                                             : 0.0f;
    const bool brake = keys.GetKey(KeyCode::Space) || keys.GetKey(KeyCode::RightControl) ||
                       keys.GetKey(KeyCode::Keypad0);
    // The base class has already returned on a null input, so no test is needed here.
    input->SetControls(pressure, brake);
}

}  // namespace Orbvale
