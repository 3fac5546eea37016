/*
 * Defines the input record of one step, with exact equality and the numbered keys it is serialized
 * by.
 */
#pragma once

#include "toolbox/serialization/Declaration.h"

#include <cstdint>

namespace Com::Quarnel::SharedData {

namespace ps = PackrelToolbox::Serialization;

// The input of one fixed step, all a replay needs.
struct SharedTrackSessionFrame {
    // Sixteen bits cover ids 0 to 65535.
    std::uint16_t FrameId = 0;
    float XAxisPressure = 0;
    bool BrakeOn = false;

    SharedTrackSessionFrame() = default;
    SharedTrackSessionFrame(std::uint16_t frameId, float xAxisPressure, bool brakeOn)
        : FrameId(frameId), XAxisPressure(xAxisPressure), BrakeOn(brakeOn) {}

    // Floats compare by value without tolerance, so a NaN pressure makes a frame unequal even to
    // its own copy.
    friend bool operator==(const SharedTrackSessionFrame&,
                           const SharedTrackSessionFrame&) = default;

    static constexpr auto PackrelSerializer =
        ps::Class(ps::Key(0, &SharedTrackSessionFrame::FrameId),
                  ps::Key(1, &SharedTrackSessionFrame::XAxisPressure),
                  ps::Key(2, &SharedTrackSessionFrame::BrakeOn));
};

}  // namespace Com::Quarnel::SharedData
