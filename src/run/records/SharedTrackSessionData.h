#pragma once

#include "run/records/ITrackSession.h"
#include "toolbox/serialization/BitArray.h"
#include "toolbox/serialization/Declaration.h"

#include <cstdint>
#include <vector>

namespace Com::Quarnel::SharedData {

namespace ps = PackrelToolbox::Serialization;

// The compact storage form of a run: element i of both arrays is the input of frame i. The
// pressures are kept as full floats, so a round trip through this form is bit-exact.
class SharedTrackSessionData : public ITrackSession {
public:
    std::vector<float> XAxisPressure;
    ps::BitArray BrakeOn;

    // No frames; the form the serializer fills.
    SharedTrackSessionData() = default;
    // count frames of zero pressure and no brake. Throws std::invalid_argument when negative.
    explicit SharedTrackSessionData(std::int32_t count);

    // Throws std::out_of_range for an index outside 0 … FrameCount() − 1.
    void AddFrame(std::int32_t index, float xAxisPressure, bool brakeOn);

    std::int32_t FrameCount() const override;
    // Throws std::out_of_range when the brake bits are fewer than the pressures (damaged data).
    SharedTrackSession GetSharedTrackSession() const override;
    SharedTrackSessionData GetSharedTrackSessionData() const override { return *this; }

    static constexpr auto PackrelSerializer =
        ps::Class(ps::Key(0, &SharedTrackSessionData::XAxisPressure),
                  ps::Key(1, &SharedTrackSessionData::BrakeOn));
};

}  // namespace Com::Quarnel::SharedData
