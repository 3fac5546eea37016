/*
 * Gives each client connection its own encrypted channel and finds it again by id. Begin joins the
 * client's key with a server key pair from the pool, Keep stores the result under a fresh id, and
 * Find serves later requests from a bounded cache, going to the store and unsealing the keys on a
 * miss. One mutex guards the cache and its order of use; calls to the store are made outside it.
 */
#include "service/keys/ConnectionKeys.h"

#include "toolbox/crypto/CryptographicException.h"
#include "toolbox/rsa/RsaEncryption.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <cstring>

namespace Orbvale::Service::Keys {

namespace {

using Com::Quarnel::PackrelToolbox::Crypto::CryptographicException;
using Com::Quarnel::PackrelToolbox::RSA::RsaEncryption;
using Bytes = std::vector<std::uint8_t>;
using Storage::DateTime;

constexpr std::size_t PublicBlobSize = 148;

// Positive, so never 0 (no connection) nor -1 (a failed handshake) on the client's side.
std::int32_t RandomConnectionId() {
    for (;;) {
        std::uint32_t random = 0;
        if (RAND_bytes(reinterpret_cast<unsigned char*>(&random), sizeof random) != 1) {
            throw std::runtime_error("No secure random source for connection ids");
        }
        // Clearing the top bit keeps the id from being negative: 0xFFFFFFFF becomes 2147483647,
        // while 0x80000000 becomes 0 and is drawn again.
        const auto id = static_cast<std::int32_t>(random & 0x7FFF'FFFFu);
        if (id != 0) return id;
    }
}

void CheckClientKey(std::span<const std::uint8_t> clientPublicKey) {
    if (clientPublicKey.size() != PublicBlobSize) {
        throw CryptographicException("The client key is not a 1024-bit public key blob");
    }
    if (RsaEncryption(clientPublicKey).HasPrivateKey()) {
        throw CryptographicException("The client key is not a public key blob");
    }
}

}  // namespace

// The touch interval is a quarter of the expiry but at most a day: 24 hours for an expiry of 30
// days, 12 hours for one of 2 days. A connection in steady use is thus marked well before
// RemoveUnused would take it, without a store write for each request.
ConnectionKeys::ConnectionKeys(Storage::LeaderboardStore& owner, const StorageSecret& sealer,
                               KeyPairPool& pool, std::size_t cachedChannels,
                               Storage::TimeSpan unusedExpiry)
    : store(owner),
      secret(sealer),
      keyPairs(pool),
      capacity(cachedChannels),
      expiry(unusedExpiry),
      touchInterval(std::min<std::chrono::steady_clock::duration>(std::chrono::hours(24),
                                                                  unusedExpiry / 4)) {}

std::optional<ConnectionKeys::NewConnection> ConnectionKeys::Begin(
    std::span<const std::uint8_t> clientPublicKey, const std::string& ipAddress) {
    // Checked before a key pair is taken, so a malformed client key costs the pool nothing.
    CheckClientKey(clientPublicKey);
    // A handshake waits a little for a key pair: one takes the pool some 13 ms of a core to make.
    std::optional<std::vector<std::uint8_t>> serverKeys = keyPairs.Take(std::chrono::seconds(1));
    if (!serverKeys) return std::nullopt;
    NewConnection connection;
    connection.ToClient = std::make_shared<const Channel>(
        std::span<const std::uint8_t>(*serverKeys), clientPublicKey);
    connection.ServicePublicKey = RsaEncryption(*serverKeys).GetinternalKey();
    // The id of 0 is a placeholder until Keep draws a real one. Only the sealed form of the server
    // keys goes into the record.
    connection.Stored = {0, Bytes(clientPublicKey.begin(), clientPublicKey.end()),
                         secret.Seal(*serverKeys), ipAddress,
                         Com::Quarnel::PackrelToolbox::Serialization::DateTime::UtcNow()};
    // The channel and the sealed copy are made by now, so the plain private key is wiped from this
    // buffer.
    OPENSSL_cleanse(serverKeys->data(), serverKeys->size());
    return connection;
}

void ConnectionKeys::Keep(NewConnection& connection) {
    // A false from AddConnection leads to another draw. The channel enters the cache only after
    // the store has taken the connection.
    do {
        connection.Stored.Id = RandomConnectionId();
    } while (!store.AddConnection(connection.Stored));
    connection.Id = connection.Stored.Id;
    Remember(connection.Id, connection.ToClient);
}

std::shared_ptr<const Channel> ConnectionKeys::Find(std::int32_t connectionId) {
    const auto now = std::chrono::steady_clock::now();
    {
        std::unique_lock lock(mutex);
        if (const auto cached = channels.find(connectionId); cached != channels.end()) {
            // Moves the entry to the most recently used end. Splicing keeps the list iterator held
            // in the cache entry valid.
            useOrder.splice(useOrder.end(), useOrder, cached->second.Use);
            std::shared_ptr<const Channel> keys = cached->second.Keys;
            const bool touch = now - cached->second.Touched >= touchInterval;
            // Marked under the lock, so other threads asking for this connection do not write the
            // same touch. The write itself waits until the lock is released, and the channel
            // pointer is copied before that because the entry may then be evicted.
            if (touch) cached->second.Touched = now;
            lock.unlock();
            if (touch) store.TouchConnection(connectionId, DateTime::UtcNow());
            return keys;
        }
    }
    // Two threads can miss on the same id and both build a channel; Remember keeps the first, and
    // the other serves its own caller.
    const std::optional<Storage::StoredConnection> stored = store.FindConnection(connectionId);
    if (!stored) return nullptr;
    std::vector<std::uint8_t> serverKeys = secret.Open(stored->SealedServerKeys);
    auto channel =
        std::make_shared<const Channel>(std::span<const std::uint8_t>(serverKeys),
                                        std::span<const std::uint8_t>(stored->ClientPublicKey));
    OPENSSL_cleanse(serverKeys.data(), serverKeys.size());
    store.TouchConnection(connectionId, DateTime::UtcNow());
    Remember(connectionId, channel);
    return channel;
}

std::size_t ConnectionKeys::RemoveUnused() {
    // Small batches, each its own short transaction.
    constexpr int Batch = 1000;
    const DateTime cutoff = DateTime::UtcNow() - expiry;
    std::size_t removed = 0;
    for (;;) {
        const std::vector<std::int32_t> ids = store.RemoveConnectionsUnusedSince(cutoff, Batch);
        {
            const std::lock_guard lock(mutex);
            // Without this, Find would go on serving a removed connection from the cache.
            for (const std::int32_t id : ids) {
                if (const auto cached = channels.find(id); cached != channels.end()) {
                    useOrder.erase(cached->second.Use);
                    channels.erase(cached);
                }
            }
        }
        removed += ids.size();
        // A short batch means nothing older is left. For 2,500 unused connections the batches are
        // 1000, 1000 and 500; for exactly 2,000 a third, empty one ends the loop.
        if (ids.size() < static_cast<std::size_t>(Batch)) return removed;
    }
}

// Adds a channel at the most recently used end, evicting the one at the front when the cache is
// full. An eviction costs only a reload from the store. With a capacity of 0 the cache still holds
// one channel, since there is nothing to evict before the first insertion.
void ConnectionKeys::Remember(std::int32_t connectionId, std::shared_ptr<const Channel> channel) {
    const std::lock_guard lock(mutex);
    if (channels.contains(connectionId)) return;
    if (channels.size() >= capacity && !useOrder.empty()) {
        channels.erase(useOrder.front());
        useOrder.pop_front();
    }
    useOrder.push_back(connectionId);
    channels.emplace(connectionId, Cached{std::move(channel), std::prev(useOrder.end()),
                                          std::chrono::steady_clock::now()});
}

}  // namespace Orbvale::Service::Keys
