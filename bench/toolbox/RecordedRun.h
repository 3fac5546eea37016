#pragma once

#include "toolbox/serialization/Serialization.h"

#include <cstdint>

// The shape of a recorded run: one small keyed object of seven members per physics step.
namespace RecordedRun {

namespace ps = Com::Quarnel::PackrelToolbox::Serialization;

struct Frame {
    std::uint16_t FrameId = 0;
    float Seconds = 0;
    float PositionX = 0;
    float PositionY = 0;
    float PositionZ = 0;
    float XAxisPressure = 0;
    bool BrakeOn = false;
    static constexpr auto PackrelSerializer = ps::Class(
        ps::Key(0, &Frame::FrameId), ps::Key(1, &Frame::Seconds), ps::Key(2, &Frame::PositionX),
        ps::Key(3, &Frame::PositionY), ps::Key(4, &Frame::PositionZ),
        ps::Key(5, &Frame::XAxisPressure), ps::Key(6, &Frame::BrakeOn));
};

struct Run {
    ps::Dictionary<std::int32_t, Frame> Frames;
    static constexpr auto PackrelSerializer = ps::Class(ps::Key(0, &Run::Frames));
};

// 9,000 steps of 0.02 s: three minutes of play.
inline Run MakeRun(std::int32_t steps = 9000) {
    Run run;
    for (std::int32_t step = 0; step < steps; ++step) {
        const float time = static_cast<float>(step) * 0.02f;
        run.Frames.Add(step,
                       Frame{static_cast<std::uint16_t>(step), time, time * 3.0f, -time * 0.5f,
                             time * 7.0f, (step % 40) / 20.0f - 1.0f, step % 13 == 0});
    }
    return run;
}

}  // namespace RecordedRun
