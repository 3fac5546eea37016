#pragma once

#include "leaderboard/records/GameSession.h"
#include "run/records/ITrackSession.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Orbvale {

// Which result panel follows the finish message.
enum class Panel : std::int32_t {
    Success = 0,
    ReturnToMenu = 1,
    Records = 2,
};

// What a session stage hands the HUD at the end of a run.
struct ShowMessageDisplayArgs {
    std::string Message;
    Orbvale::Panel Panel = Orbvale::Panel::Success;
    // Seconds the HUD waits before it shows the panel or changes scene.
    std::int32_t Timer = 0;
    float GameTime = 0.0f;
    // Present only when the run beat the stored best time; the HUD then saves it.
    std::optional<Com::Quarnel::Tallyo::DTO::GameSession> Record;
    // The recording to store with a new best time. Owned by the stage, which lives as long as
    // the scene and so as long as the HUD.
    const Com::Quarnel::SharedData::ITrackSession* TrackSession = nullptr;
};

}  // namespace Orbvale
