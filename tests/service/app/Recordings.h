#pragma once

#include "run/records/TrackSession.h"
#include "toolbox/compression/Compression.h"
#include "toolbox/serialization/Serialization.h"

#include <cstdint>
#include <vector>

namespace ServiceTests {

// A recording of frames steps whose inputs differ from step to step, compressed for upload.
inline Com::Quarnel::SharedData::TrackSession Recording(int frames) {
    Com::Quarnel::SharedData::TrackSession run;
    for (int step = 0; step < frames; ++step) {
        run.AddFrame(0.02f * static_cast<float>(step), 0, 1, static_cast<float>(step),
                     static_cast<float>(step % 21 - 10) / 10.0f, step % 7 == 0);
    }
    return run;
}

inline std::vector<std::uint8_t> Compressed(const Com::Quarnel::SharedData::TrackSession& run) {
    return Com::Quarnel::PackrelToolbox::Compression::Compress(
        Com::Quarnel::PackrelToolbox::Serialization::Serialize(run));
}

}  // namespace ServiceTests
