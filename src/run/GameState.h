#pragma once

#include <cstdint>

namespace Orbvale {

// The one game state of the process; every moving part polls it.
enum class GameState : std::int32_t {
    // Set up; tutorial, countdown or network start-up under way; nothing moves.
    PreStart = 0,
    // The run is live: input is read, forces act, the clock runs.
    GameOn = 1,
    // The ball left the course; the level reloads shortly.
    GameFail = 2,
    // The run is over and everything about it has been saved or sent.
    GameFinish = 3,
    // A played run has finished and its result is being saved.
    SavingRecord = 4,
};

// What a level shows before its countdown, chosen per level.
enum class PreStartAction : std::int32_t {
    None = 0,
    ShowTurnPhone = 1,
    ShowBrakeInstructions = 2,
};

}  // namespace Orbvale
