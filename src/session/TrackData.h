#pragma once

#include "leaderboard/records/RecordTypes.h"
#include "run/records/FrameLimit.h"
#include "toolbox/compression/Compression.h"
#include "toolbox/serialization/Serialization.h"

#include <cstdint>
#include <span>

namespace Orbvale {

// A recorded run in the form it travels with its game session: serialized, then compressed.
template <class Run>
Com::Quarnel::Tallyo::Bytes PackTrackData(const Run& run) {
    namespace pt = Com::Quarnel::PackrelToolbox;
    return pt::Compression::Compress(pt::Serialization::Serialize(run));
}

// The run back from that form. Throws for bytes that are no such run, and for a stream that
// would inflate beyond the longest recording there can be (65,536 frames of 42 bytes and room
// to spare).
template <class Run>
Run UnpackTrackData(std::span<const std::uint8_t> bytes) {
    namespace pt = Com::Quarnel::PackrelToolbox;
    constexpr std::size_t LongestRecordingBytes = Com::Quarnel::SharedData::MaxFrames * 48;
    return pt::Serialization::Deserialize<Run>(
        pt::Compression::Decompress(bytes, LongestRecordingBytes));
}

}  // namespace Orbvale
