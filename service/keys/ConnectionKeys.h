#pragma once

#include "service/keys/KeyPairPool.h"
#include "service/keys/StorageSecret.h"
#include "service/storage/LeaderboardStore.h"
#include "toolbox/rsa/RsaCommunication.h"

#include <chrono>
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
// the request it serves. A connection unused for the expiry is removed by RemoveUnused; one in
// use has its last use stored now and then (a few times within an expiry, at least daily).
class ConnectionKeys {
public:
    ConnectionKeys(Storage::LeaderboardStore& store, const StorageSecret& secret,
                   KeyPairPool& keyPairs, std::size_t cachedChannels, Storage::TimeSpan expiry);

    // A handshake's channel, ready to seal the reply, and the connection it stands for.
    struct NewConnection {
        std::int32_t Id = 0;
        // The public blob of the service's key pair for this connection.
        std::vector<std::uint8_t> ServicePublicKey;
        std::shared_ptr<const Channel> ToClient;
        Storage::StoredConnection Stored;
    };

    // A channel to the client with a key pair from the pool; nothing when the pool had none
    // ready in time. Throws CryptographicException for a client key that is not a 1024-bit
    // public key blob. Nothing is stored yet.
    std::optional<NewConnection> Begin(std::span<const std::uint8_t> clientPublicKey,
                                       const std::string& ipAddress);
    // Stores the connection under a fresh id and keeps its channel ready; throws StorageError
    // when the store cannot take it.
    void Keep(NewConnection& connection);
    // Nothing for an id that no connection has.
    std::shared_ptr<const Channel> Find(std::int32_t connectionId);
    // Removes the connections unused for the expiry, from the store and from memory; how many.
    std::size_t RemoveUnused();

private:
    void Remember(std::int32_t connectionId, std::shared_ptr<const Channel> channel);

    Storage::LeaderboardStore& store;
    const StorageSecret& secret;
    KeyPairPool& keyPairs;
    const std::size_t capacity;
    const Storage::TimeSpan expiry;
    const std::chrono::steady_clock::duration touchInterval;

    // Least recently used first.
    std::mutex mutex;
    std::list<std::int32_t> useOrder;
    struct Cached {
        std::shared_ptr<const Channel> Keys;
        std::list<std::int32_t>::iterator Use;
        // When its last use was last stored.
        std::chrono::steady_clock::time_point Touched;
    };
    std::unordered_map<std::int32_t, Cached> channels;
};

}  // namespace Orbvale::Service::Keys
