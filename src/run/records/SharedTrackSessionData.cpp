/*
 * Holds a run's input as two parallel arrays and expands them back into numbered frames.
 */
#include "run/records/SharedTrackSessionData.h"

#include "run/records/SharedTrackSession.h"

#include <stdexcept>

namespace Com::Quarnel::SharedData {

SharedTrackSessionData::SharedTrackSessionData(std::int32_t count) : BrakeOn(count) {
    // BrakeOn is built before this body runs and refuses a negative count, so the cast never sees
    // one.
    XAxisPressure.assign(static_cast<std::size_t>(count), 0.0f);
}

void SharedTrackSessionData::AddFrame(std::int32_t index, float xAxisPressure, bool brakeOn) {
    if (index < 0 || index >= FrameCount()) throw std::out_of_range("Frame index out of range");
    XAxisPressure[static_cast<std::size_t>(index)] = xAxisPressure;
    BrakeOn.Set(index, brakeOn);
}

std::int32_t SharedTrackSessionData::FrameCount() const {
    return static_cast<std::int32_t>(XAxisPressure.size());
}

SharedTrackSession SharedTrackSessionData::GetSharedTrackSession() const {
    SharedTrackSession shared;
    for (std::int32_t index = 0; index < FrameCount(); ++index) {
        // This form has no clock, so 0 stands in for the seconds, which AddFrame drops.
        shared.AddFrame(0.0f, XAxisPressure[static_cast<std::size_t>(index)], BrakeOn.Get(index));
    }
    return shared;
}

}  // namespace Com::Quarnel::SharedData
