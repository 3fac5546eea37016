#pragma once

#include "run/records/ITrackSession.h"
#include "run/records/SharedTrackSession.h"

#include <optional>
#include <string_view>

namespace Orbvale {

// The recording of each level's best run, kept encrypted in its compact form.
class RecordTimeGame {
public:
    // Stores the compact form of session under the level's "TrackSession" key and flushes the
    // store.
    static void SaveTrackSessionData(std::string_view levelName,
                                     const Com::Quarnel::SharedData::ITrackSession& session);

    // The stored best run of the level, ready to replay; none when nothing usable is stored
    // (never finished, another device's data, damaged data).
    static std::optional<Com::Quarnel::SharedData::SharedTrackSession> LoadTrackSessionData(
        std::string_view levelName);
};

}  // namespace Orbvale
