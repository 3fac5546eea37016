#pragma once

#include "data/PlayerInformation.h"
#include "toolbox/crypto/ICryptoKeys.h"

namespace Orbvale {

// The player record and the device's local keys, cached for the whole process. Main thread only.
class CurrentPlayer {
public:
    // The cached record; loads it first when nothing is cached yet.
    static PlayerInformation& PlayerInfo();

    // (Re)loads the record from the store, replacing the cached one. While none is stored, and
    // when the stored one cannot be read (another device's keys, damaged data), every call makes
    // a new local player with a fresh id and stores nothing; an unreadable value stays in the
    // store as it was.
    static PlayerInformation& GetPlayerInfo();
    // Drops the cached record; the next PlayerInfo() reads it from the store again.
    static void Forget();

    // Encrypts the cached record into the store under "PlayerInfo" and flushes the store.
    static void SavePlayerInfo();

    // Derived from the device identifier on first use.
    static const Com::Quarnel::PackrelToolbox::Crypto::ICryptoKeys& LocalKeys();
};

}  // namespace Orbvale
