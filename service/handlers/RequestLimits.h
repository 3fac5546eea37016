#pragma once

#include "service/handlers/KeyedBudget.h"
#include "service/storage/LeaderboardStore.h"

#include <chrono>
#include <cstddef>

namespace Orbvale::Service::Handlers {

// The budgets that keep one client from taking the service, per peer address and per
// connection. The defaults suit one small server; every one is a command-line setting.
struct RequestLimits {
    // The encrypted payload of any request but an upload: an e-mail address, a name, a few ids.
    std::size_t MaxRequestDataBytes = 4096;
    // The encrypted payload of an upload: the longest recording a run may hold, compressed, in
    // its record.
    std::size_t MaxUploadDataBytes = 3 * 1024 * 1024;
    // Decryptions of payloads beyond MaxRequestDataBytes at one time, so that uploads never take
    // every thread; one more is answered as overload.
    std::size_t LargeDecryptions = 2;

    // Each handshake costs a key pair; each 128-byte block of a request one private RSA
    // operation (about 0.1 ms of a core).
    KeyedBudget::Rule HandshakesPerAddress{30, std::chrono::minutes(1)};
    KeyedBudget::Rule RsaBlocksPerAddress{60'000, std::chrono::minutes(1)};
    KeyedBudget::Rule RsaBlocksPerConnection{30'000, std::chrono::minutes(1)};

    KeyedBudget::Rule CodeTriesPerConnection{5, std::chrono::minutes(1)};
    KeyedBudget::Rule CodeTriesPerAddress{20, std::chrono::minutes(1)};
    Storage::LeaderboardStore::CodeTryLimits CodeTries;
    KeyedBudget::Rule RegistrationsPerAddress{20, std::chrono::hours(1)};
};

}  // namespace Orbvale::Service::Handlers
