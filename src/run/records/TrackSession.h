#pragma once

#include "run/records/FrameLimit.h"
#include "run/records/ITrackSession.h"
#include "run/records/SharedTrackSession.h"
#include "run/records/SharedTrackSessionData.h"
#include "run/records/TrackSessionFrame.h"
#include "toolbox/serialization/Dictionary.h"

#include <cstdint>

namespace Com::Quarnel::SharedData {

// The full recording of one played run, one frame per fixed step, keyed by FrameId. This is
// the form a run is uploaded in.
class TrackSession : public ITrackSession {
public:
    ps::Dictionary<std::int32_t, TrackSessionFrame> Frames;

    TrackSession() = default;

    // Appends the next frame. Throws std::length_error, keeping the frames taken so far, once
    // the recording holds MaxFrames.
    void AddFrame(float seconds, float positionX, float positionY, float positionZ,
                  float xAxisPressure, bool brakeOn);

    std::int32_t FrameCount() const override;
    // Input only: the clock and the positions are dropped.
    SharedTrackSession GetSharedTrackSession() const override;
    // Throws std::out_of_range for a frame whose id lies outside 0 … FrameCount() − 1.
    SharedTrackSessionData GetSharedTrackSessionData() const override;

    static constexpr auto PackrelSerializer = ps::Class(ps::Key(0, &TrackSession::Frames));

private:
    // The id of the next frame; a read session starts again from 0.
    std::uint16_t currentFrame = 0;
};

}  // namespace Com::Quarnel::SharedData
