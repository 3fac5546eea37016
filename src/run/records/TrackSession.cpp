/*
 * Records a played run frame by frame and derives the two input-only forms from it.
 */
#include "run/records/TrackSession.h"

namespace Com::Quarnel::SharedData {

void TrackSession::AddFrame(float seconds, float positionX, float positionY, float positionZ,
                            float xAxisPressure, bool brakeOn) {
    // Must precede the add: frame 65535 leaves currentFrame at 0 again.
    CheckRoomForFrame(Frames.Count());
    Frames.Add(currentFrame, TrackSessionFrame(currentFrame, seconds, positionX, positionY,
                                               positionZ, xAxisPressure, brakeOn));
    ++currentFrame;
}

std::int32_t TrackSession::FrameCount() const {
    return static_cast<std::int32_t>(Frames.Count());
}

SharedTrackSession TrackSession::GetSharedTrackSession() const {
    SharedTrackSession shared(FrameCount());
    for (const auto& [key, frame] : Frames) {
        // AddFrame numbers anew from 0, so ids 3 and 4 become 0 and 1; the compact form below
        // keeps the ids and would throw for them.
        shared.AddFrame(frame.Seconds, frame.XAxisPressure, frame.BrakeOn);
    }
    return shared;
}

SharedTrackSessionData TrackSession::GetSharedTrackSessionData() const {
    SharedTrackSessionData data(FrameCount());
    for (const auto& [key, frame] : Frames) {
        data.AddFrame(frame.FrameId, frame.XAxisPressure, frame.BrakeOn);
    }
    return data;
}

}  // namespace Com::Quarnel::SharedData
