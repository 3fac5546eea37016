#pragma once

#include "run/records/TrackSession.h"
#include "toolbox/serialization/Serialization.h"

#include <cstdint>

// A recorded run as the game stores and uploads it: one small keyed object of seven members per
// physics step.
namespace RecordedRun {

using Run = Com::Quarnel::SharedData::TrackSession;

// 9,000 steps of 0.02 s: three minutes of play.
inline Run MakeRun(std::int32_t steps = 9000) {
    Run run;
    for (std::int32_t step = 0; step < steps; ++step) {
        const float time = static_cast<float>(step) * 0.02f;
        run.Frames.Add(step, Com::Quarnel::SharedData::TrackSessionFrame(
                                 static_cast<std::uint16_t>(step), time, time * 3.0f, -time * 0.5f,
                                 time * 7.0f, (step % 40) / 20.0f - 1.0f, step % 13 == 0));
    }
    return run;
}

}  // namespace RecordedRun
