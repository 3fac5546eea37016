#pragma once

#include "Autopilot.h"
#include "app/RunInput.h"
#include "engine/core/Math.h"
#include "run/GameState.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace Orbvale::Bot {

// A level played once by the autopilot.
struct TryOutcome {
    Gains gains;
    // GameFinish, GameFail, or anything else for a run that timed out.
    GameState result = GameState::PreStart;
    float gameTime = 0.0f;
    std::size_t reached = 0;
    std::size_t waypointCount = 0;
    // Where the ball was when the run ended.
    Engine::Vector3 position{0.0f};
    // The input of every live step, as a tilt file replays it.
    std::vector<StepInput> steps;
};

// Plays `scene` from `contentDir` headless with the autopilot on the scene's way points, from
// set-up until the run finishes, fails, or `timeoutSeconds` of game time have passed. The
// player's data lives in `dataDir`, emptied first. std::runtime_error for a scene that is not
// a level or has no way points.
TryOutcome PlayOnce(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir,
                    const std::string& scene, Gains gains, double timeoutSeconds);

}  // namespace Orbvale::Bot
