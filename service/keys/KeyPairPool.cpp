/*
 * Maker threads fill a queue with private key blobs and Take hands them out oldest first. Both
 * sides wait on one condition variable, makers for room and takers for a blob, so a change is
 * announced to all waiters: waking just one could reach the wrong side.
 */
#include "service/keys/KeyPairPool.h"

#include "toolbox/rsa/RsaEncryption.h"

#include <openssl/crypto.h>

namespace Orbvale::Service::Keys {

using Com::Quarnel::PackrelToolbox::RSA::RsaEncryption;

KeyPairPool::KeyPairPool(std::size_t poolCapacity, std::size_t threads) : capacity(poolCapacity) {
    for (std::size_t i = 0; i < threads; ++i) makers.emplace_back([this] { Fill(); });
}

KeyPairPool::~KeyPairPool() {
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    // Joins the makers, so that none can still add a blob while the rest are wiped.
    makers.clear();
    for (auto& blob : ready) OPENSSL_cleanse(blob.data(), blob.size());
}

void KeyPairPool::Fill() {
    for (;;) {
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return stopping || ready.size() < capacity; });
            if (stopping) return;
        }
        // Made outside the lock, so that Take is not held up. Room was checked before: with a
        // capacity of 8, two makers that both saw 7 blobs bring the queue to 9.
        std::vector<std::uint8_t> blob =
            RsaEncryption::Generate(RsaEncryption::BitEncryption).ExportPrivateKeyBlob();
        {
            const std::lock_guard lock(mutex);
            ready.push_back(std::move(blob));
        }
        changed.notify_all();
    }
}

std::optional<std::vector<std::uint8_t>> KeyPairPool::Take(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex);
    if (!changed.wait_for(lock, wait, [&] { return !ready.empty(); })) return std::nullopt;
    std::vector<std::uint8_t> blob = std::move(ready.front());
    ready.pop_front();
    lock.unlock();
    changed.notify_all();
    return blob;
}

}  // namespace Orbvale::Service::Keys
