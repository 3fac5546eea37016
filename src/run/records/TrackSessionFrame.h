/*
 * Defines the full record of one step, whose pressure and brake are what the input-only forms
 * keep.
 */
#pragma once

#include "toolbox/serialization/Declaration.h"

#include <cstdint>

namespace Com::Quarnel::SharedData {

namespace ps = PackrelToolbox::Serialization;

// One fixed physics step of a played run: the clock, the ball's position and the input.
struct TrackSessionFrame {
    std::uint16_t FrameId = 0;
    float Seconds = 0;
    float PositionX = 0;
    float PositionY = 0;
    float PositionZ = 0;
    float XAxisPressure = 0;
    bool BrakeOn = false;

    TrackSessionFrame() = default;
    TrackSessionFrame(std::uint16_t frameId, float seconds, float positionX, float positionY,
                      float positionZ, float xAxisPressure, bool brakeOn)
        : FrameId(frameId),
          Seconds(seconds),
          PositionX(positionX),
          PositionY(positionY),
          PositionZ(positionZ),
          XAxisPressure(xAxisPressure),
          BrakeOn(brakeOn) {}

    // Exact comparison of every member, the id and the clock included, so the same input at
    // another step is not equal.
    friend bool operator==(const TrackSessionFrame&, const TrackSessionFrame&) = default;

    // The keys differ from those of SharedTrackSessionFrame: the pressure is key 5 here and 1
    // there, the brake 6 and 2, so the two serialized layouts are not interchangeable.
    static constexpr auto PackrelSerializer = ps::Class(
        ps::Key(0, &TrackSessionFrame::FrameId), ps::Key(1, &TrackSessionFrame::Seconds),
        ps::Key(2, &TrackSessionFrame::PositionX), ps::Key(3, &TrackSessionFrame::PositionY),
        ps::Key(4, &TrackSessionFrame::PositionZ), ps::Key(5, &TrackSessionFrame::XAxisPressure),
        ps::Key(6, &TrackSessionFrame::BrakeOn));
};

}  // namespace Com::Quarnel::SharedData
