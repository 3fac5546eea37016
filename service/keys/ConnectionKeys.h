#pragma once

#include "service/keys/StorageSecret.h"
#include "service/storage/LeaderboardStore.h"
#include "toolbox/rsa/RsaCommunication.h"

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace Orbvale::Service::Keys {

using Channel = Com::Quarnel::PackrelToolbox::RSA::RsaCommunication;

// The RSA channel of every connection: the service's own key pair for it and the client's
// public key. Connections are stored (the private key sealed), so they outlive a restart of the
// service; the channels in use are kept ready in memory, because loading a key costs more than
// the request it serves.
class ConnectionKeys {
public:
    ConnectionKeys(Storage::LeaderboardStore& store, const StorageSecret& secret,
                   std::size_t cachedChannels);

    struct OpenedConnection {
        std::int32_t Id = 0;
        // The public blob of the service's key pair for this connection.
        std::vector<std::uint8_t> ServicePublicKey;
        std::shared_ptr<const Channel> ToClient;
    };

    // Throws CryptographicException for a client key that is not a 1024-bit public key blob.
    OpenedConnection Open(std::span<const std::uint8_t> clientPublicKey,
                          const std::string& ipAddress);
    // Nothing for an id that no connection has.
    std::shared_ptr<const Channel> Find(std::int32_t connectionId);

private:
    void Remember(std::int32_t connectionId, std::shared_ptr<const Channel> channel);

    Storage::LeaderboardStore& store;
    const StorageSecret& secret;
    const std::size_t capacity;

    // Least recently used first.
    std::mutex mutex;
    std::list<std::int32_t> useOrder;
    struct Cached {
        std::shared_ptr<const Channel> Keys;
        std::list<std::int32_t>::iterator Use;
    };
    std::unordered_map<std::int32_t, Cached> channels;
};

}  // namespace Orbvale::Service::Keys
