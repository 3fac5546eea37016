#pragma once

#include <cstdint>

namespace Orbvale {

enum class GameMode : std::int32_t {
    // The player plays; the run is recorded and its result saved.
    SinglePlayer = 0,
    // Replay of this device's stored best run of the level.
    ViewLocalStage = 1,
    // Replay of another player's public run.
    ViewOnlineStage = 2,
    // Replay of a full recording under the position check.
    AdminVerifyStage = 3,
};

}  // namespace Orbvale
