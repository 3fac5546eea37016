/*
 * Appends the numbered input frames of a replayable run and copies them into the compact array
 * form.
 */
#include "run/records/SharedTrackSession.h"

namespace Com::Quarnel::SharedData {

void SharedTrackSession::AddFrame(float /*seconds*/, float xAxisPressure, bool brakeOn) {
    CheckRoomForFrame(Frames.Count());
    Frames.Add(currentFrame, SharedTrackSessionFrame(currentFrame, xAxisPressure, brakeOn));
    ++currentFrame;
}

const SharedTrackSessionFrame& SharedTrackSession::GetFrame(std::int32_t frame) const {
    return Frames.At(frame);
}

std::int32_t SharedTrackSession::FrameCount() const {
    return static_cast<std::int32_t>(Frames.Count());
}

SharedTrackSessionData SharedTrackSession::GetSharedTrackSessionData() const {
    SharedTrackSessionData data(FrameCount());
    for (const auto& [key, frame] : Frames) {
        // The frame's own id picks the slot: two frames with ids 0 and 5 make room for two, and id
        // 5 throws.
        data.AddFrame(frame.FrameId, frame.XAxisPressure, frame.BrakeOn);
    }
    return data;
}

}  // namespace Com::Quarnel::SharedData
