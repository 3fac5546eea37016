#pragma once

#include "engine/platform/input/KeyCode.h"

#include <SDL.h>

#include <optional>

namespace Engine {

// The engine's name for a physical key and a controller button; none for those game code has
// no name for.
std::optional<KeyCode> ToKeyCode(SDL_Scancode scancode);
std::optional<ControllerButton> ToControllerButton(SDL_GameControllerButton button);

}  // namespace Engine
