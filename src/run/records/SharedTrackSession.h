#pragma once

#include "run/records/FrameLimit.h"
#include "run/records/ITrackSession.h"
#include "run/records/SharedTrackSessionData.h"
#include "run/records/SharedTrackSessionFrame.h"
#include "toolbox/serialization/Dictionary.h"

#include <cstdint>

namespace Com::Quarnel::SharedData {

// The replayable form of a run: its input, one numbered frame per fixed step. Other players'
// public runs travel in this form.
class SharedTrackSession : public ITrackSession {
public:
    // Part of the class's published shape; nothing consults it.
    static inline bool StoreLocationsToCheckLocations = true;

    // The number of frames when built from a full recording, 0 when built from the compact form.
    std::int32_t Region = 0;
    ps::Dictionary<std::int32_t, SharedTrackSessionFrame> Frames;

    SharedTrackSession() = default;
    explicit SharedTrackSession(std::int32_t region) : Region(region) {}

    // Appends the next frame; seconds is accepted for symmetry with the full form and dropped.
    // Throws std::length_error once the session holds MaxFrames.
    void AddFrame(float seconds, float xAxisPressure, bool brakeOn);
    // Throws std::out_of_range when no frame is stored under that key.
    const SharedTrackSessionFrame& GetFrame(std::int32_t frame) const;

    std::int32_t FrameCount() const override;
    SharedTrackSession GetSharedTrackSession() const override { return *this; }
    // Throws std::out_of_range for a frame whose id lies outside 0 … FrameCount() − 1.
    SharedTrackSessionData GetSharedTrackSessionData() const override;

    static constexpr auto PackrelSerializer =
        ps::Class(ps::Key(0, &SharedTrackSession::Region), ps::Key(1, &SharedTrackSession::Frames));

private:
    std::uint16_t currentFrame = 0;
};

}  // namespace Com::Quarnel::SharedData
