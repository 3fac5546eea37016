#pragma once

#include "run/records/TrackSession.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Orbvale::Service::Handlers {

// The physics step a recording holds one frame per.
constexpr double FixedStepSeconds = 0.02;

// The recording of an uploaded run, read and checked: compressed serialized full form, frames
// numbered 0, 1, 2 … in order, every steering value finite and within −1 … +1, and as many
// frames as the score has fixed steps, give or take two. Nothing when the recording is unsound.
std::optional<Com::Quarnel::SharedData::TrackSession> ReadUploadedRun(
    std::span<const std::uint8_t> compressed, float score);

// A recording as stored (compressed serialized full form), without the checks.
Com::Quarnel::SharedData::TrackSession ReadStoredRun(std::span<const std::uint8_t> compressed);

}  // namespace Orbvale::Service::Handlers
