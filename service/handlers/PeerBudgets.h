#pragma once

#include "service/handlers/Clock.h"
#include "service/handlers/KeyedBudget.h"
#include "service/handlers/RequestContext.h"
#include "service/handlers/RequestLimits.h"

#include <cstdint>
#include <semaphore>
#include <string>
#include <utility>

namespace Orbvale::Service::Handlers {

// The key a peer address's budgets are kept under. An IPv6 peer usually holds a whole /64: its
// budget is the prefix's, or it could draw a fresh one from each of its addresses.
std::string AddressKey(const std::string& ipAddress);

// What each peer address and each connection may still spend, by the service's limits.
class PeerBudgets {
public:
    PeerBudgets(const RequestLimits& limits, const Clock& clock);

    const RequestLimits& Limits() const { return limits; }

    bool TakeHandshake(const std::string& ipAddress);
    // For decrypting blocks of 128 bytes on the connection.
    bool TakeRsaBlocks(const std::string& ipAddress, std::int32_t connectionId, std::size_t blocks);
    bool TakeCodeTry(const RequestContext& context);
    bool TakeRegistration(const std::string& ipAddress);

    // One of the few decryptions of a large payload that may run at once; empty when all are
    // taken.
    class DecryptionSlot {
    public:
        DecryptionSlot() = default;
        explicit DecryptionSlot(std::counting_semaphore<>* slots) : slots(slots) {}
        DecryptionSlot(DecryptionSlot&& other) noexcept
            : slots(std::exchange(other.slots, nullptr)) {}
        DecryptionSlot& operator=(DecryptionSlot&& other) noexcept {
            if (this != &other) {
                Release();
                slots = std::exchange(other.slots, nullptr);
            }
            return *this;
        }
        ~DecryptionSlot() { Release(); }
        explicit operator bool() const { return slots != nullptr; }

    private:
        void Release() {
            if (slots) std::exchange(slots, nullptr)->release();
        }

        std::counting_semaphore<>* slots = nullptr;
    };
    DecryptionSlot TryLargeDecryption();

private:
    const RequestLimits limits;
    const Clock& clock;
    KeyedBudget handshakes;
    KeyedBudget rsaByAddress;
    KeyedBudget rsaByConnection;
    KeyedBudget triesByAddress;
    KeyedBudget triesByConnection;
    KeyedBudget registrations;
    std::counting_semaphore<> largeDecryptions;
};

}  // namespace Orbvale::Service::Handlers
