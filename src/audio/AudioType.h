#pragma once

#include <cstdint>

namespace Orbvale {

// Which of the player's settings govern a control: the sound-effect or the music switch and
// volume.
enum class AudioType : std::int32_t {
    Sound = 0,
    Music = 1,
};

}  // namespace Orbvale
