/*
 * Keeps one player record per process in a function-local optional and moves it between memory and
 * the key-value store. PlayerInfo fills the cache on demand through GetPlayerInfo, which falls
 * back to a new local player; only SavePlayerInfo writes anything back.
 */
#include "data/CurrentPlayer.h"

#include "data/LocalKeys.h"
#include "data/StoredRecord.h"
#include "engine/platform/Device.h"
#include "engine/store/KeyValueStore.h"
#include "run/StoreKeys.h"

#include <spdlog/spdlog.h>

#include <exception>
#include <optional>
#include <string>

namespace Orbvale {

namespace {

using Com::Quarnel::PackrelToolbox::Crypto::CryptoKeys;
using Com::Quarnel::PackrelToolbox::Serialization::Guid;
using Com::Quarnel::Tallyo::DTO::Player;

constexpr const char* LocalUserName = "local";
constexpr std::int32_t FirstLevel = 1;

std::optional<PlayerInformation>& CachedPlayerInfo() {
    static std::optional<PlayerInformation> playerInfo;
    return playerInfo;
}

PlayerInformation NewLocalPlayer() {
    PlayerInformation playerInfo;
    playerInfo.LocalPlayer = Player(Guid::NewGuid(), LocalUserName, std::string());
    playerInfo.LatestLevel = FirstLevel;
    return playerInfo;
}

std::optional<PlayerInformation> ReadStoredPlayerInfo() {
    const std::string stored = Engine::KeyValueStore::Instance().GetString(StoreKeys::PlayerInfo);
    if (stored.empty()) return std::nullopt;
    try {
        // The keys are derived inside the try as well, so a failure there is handled like an
        // unreadable record.
        return StoredRecord::Decode<PlayerInformation>(stored, CurrentPlayer::LocalKeys());
    } catch (const std::exception& error) {
        spdlog::warn("The stored player record cannot be read ({}); playing as a new local player",
                     error.what());
        return std::nullopt;
    }
}

}  // namespace

PlayerInformation& CurrentPlayer::PlayerInfo() {
    if (!CachedPlayerInfo()) return GetPlayerInfo();
    return *CachedPlayerInfo();
}

void CurrentPlayer::Forget() {
    // This destroys the record itself, so a reference obtained from PlayerInfo() must not be used
    // afterwards.
    CachedPlayerInfo().reset();
}

PlayerInformation& CurrentPlayer::GetPlayerInfo() {
    std::optional<PlayerInformation> stored = ReadStoredPlayerInfo();
    // The replacement is complete before emplace discards the old record.
    return CachedPlayerInfo().emplace(stored ? std::move(*stored) : NewLocalPlayer());
}

void CurrentPlayer::SavePlayerInfo() {
    Engine::KeyValueStore& store = Engine::KeyValueStore::Instance();
    // With an empty cache, PlayerInfo() loads or creates the record first, so this can store a
    // brand-new local player over a value that could not be read.
    store.SetString(StoreKeys::PlayerInfo, StoredRecord::Encode(PlayerInfo(), LocalKeys()));
    store.Save();
}

const Com::Quarnel::PackrelToolbox::Crypto::ICryptoKeys& CurrentPlayer::LocalKeys() {
    static const CryptoKeys keys = DeriveLocalKeys(Engine::Device::UniqueIdentifier());
    return keys;
}

}  // namespace Orbvale
