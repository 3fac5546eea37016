/*
 * Writes and reads one encrypted run per level, going through the session's compact form both
 * ways. Loading treats a missing run and an unreadable one alike for the caller, and only the
 * unreadable one is logged.
 */
#include "data/RecordTimeGame.h"

#include "data/CurrentPlayer.h"
#include "data/StoredRecord.h"
#include "engine/store/KeyValueStore.h"
#include "run/StoreKeys.h"
#include "run/records/SharedTrackSessionData.h"

#include <spdlog/spdlog.h>

#include <exception>
#include <string>

namespace Orbvale {

using Com::Quarnel::SharedData::ITrackSession;
using Com::Quarnel::SharedData::SharedTrackSession;
using Com::Quarnel::SharedData::SharedTrackSessionData;

void RecordTimeGame::SaveTrackSessionData(std::string_view levelName,
                                          const ITrackSession& session) {
    Engine::KeyValueStore& store = Engine::KeyValueStore::Instance();
    // An earlier run under the same key is replaced without comparing times, so the caller decides
    // whether this one is the best.
    store.SetString(
        StoreKeys::TrackSession(levelName),
        StoredRecord::Encode(session.GetSharedTrackSessionData(), CurrentPlayer::LocalKeys()));
    store.Save();
}

std::optional<SharedTrackSession> RecordTimeGame::LoadTrackSessionData(std::string_view levelName) {
    const std::string key = StoreKeys::TrackSession(levelName);
    const std::string stored = Engine::KeyValueStore::Instance().GetString(key);
    if (stored.empty()) return std::nullopt;
    try {
        // Rebuilding the session also happens inside the try, so data that decodes but cannot be
        // expanded gives no run either.
        return StoredRecord::Decode<SharedTrackSessionData>(stored, CurrentPlayer::LocalKeys())
            .GetSharedTrackSession();
    } catch (const std::exception& error) {
        spdlog::warn("The stored run under \"{}\" cannot be read: {}", key, error.what());
        return std::nullopt;
    }
}

}  // namespace Orbvale
