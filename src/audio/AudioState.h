/*
 * Playback states of a sound, each with an explicit 32-bit value.
 */
#pragma once

#include <cstdint>

namespace Orbvale {

enum class AudioState : std::int32_t {
    Stopped = 0,
    Paused = 1,
    Playing = 2,
    FadingIn = 3,
    FadingOut = 4,
    Disabled = 5,
};

}  // namespace Orbvale
