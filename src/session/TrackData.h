#pragma once

#include "leaderboard/records/RecordTypes.h"
#include "toolbox/compression/Compression.h"
#include "toolbox/serialization/Serialization.h"

namespace Orbvale {

// A recorded run in the form it travels with its game session: serialized, then compressed.
template <class Run>
Com::Quarnel::Tallyo::Bytes PackTrackData(const Run& run) {
    namespace pt = Com::Quarnel::PackrelToolbox;
    return pt::Compression::Compress(pt::Serialization::Serialize(run));
}

}  // namespace Orbvale
