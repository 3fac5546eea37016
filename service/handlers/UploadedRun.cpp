/*
 * Turns compressed bytes into a recording and judges whether it fits its score. ReadUploadedRun
 * reads through ReadStoredRun, then checks the frame count before walking the frames, and gives
 * nothing on any failure to read. ReadStoredRun on its own lets exceptions through.
 */
#include "service/handlers/UploadedRun.h"

#include "toolbox/compression/Compression.h"
#include "toolbox/serialization/Serialization.h"

#include <cmath>

namespace Orbvale::Service::Handlers {

namespace {

using Com::Quarnel::SharedData::MaxFrames;
using Com::Quarnel::SharedData::TrackSession;
namespace Compression = Com::Quarnel::PackrelToolbox::Compression;
namespace ps = Com::Quarnel::PackrelToolbox::Serialization;

// The serialized size of the longest recording (65,536 frames of 42 bytes) with room to spare;
// a stream that inflates beyond it is no recording.
constexpr std::size_t MaxRecordingBytes = MaxFrames * 48;
constexpr double StepTolerance = 2;

bool FramesAreSound(const TrackSession& run) {
    std::int32_t expected = 0;
    for (const auto& [key, frame] : run.Frames) {
        // Key and frame number must both match the count, so a gap or a start other than 0 fails.
        if (key != expected || frame.FrameId != expected) return false;
        // NaN compares false with everything and would slip past the range check alone.
        if (!std::isfinite(frame.XAxisPressure) || std::fabs(frame.XAxisPressure) > 1.0f) {
            return false;
        }
        ++expected;
    }
    return true;
}

}  // namespace

TrackSession ReadStoredRun(std::span<const std::uint8_t> compressed) {
    return ps::Deserialize<TrackSession>(Compression::Decompress(compressed, MaxRecordingBytes));
}

std::optional<TrackSession> ReadUploadedRun(std::span<const std::uint8_t> compressed, float score) {
    std::optional<TrackSession> run;
    try {
        run = ReadStoredRun(compressed);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // A score of 10 seconds makes 500 steps: 498 to 502 frames pass, 497 and 503 do not.
    const double steps = static_cast<double>(score) / FixedStepSeconds;
    if (run->FrameCount() == 0 || std::fabs(run->FrameCount() - steps) > StepTolerance ||
        !FramesAreSound(*run)) {
        return std::nullopt;
    }
    return run;
}

}  // namespace Orbvale::Service::Handlers
