#pragma once

#include "service/handlers/Clock.h"
#include "service/handlers/PeerBudgets.h"
#include "service/handlers/Replies.h"
#include "service/handlers/RequestContext.h"
#include "service/handlers/VerificationCodes.h"
#include "service/storage/LeaderboardStore.h"

#include <span>

namespace Orbvale::Service::Handlers {

// Gives every player stored before user names were kept by their folded key its key; a player
// whose name looks like another's keeps it, and is logged.
void KeyOlderUserNames(Storage::LeaderboardStore& store);

// Registration and sign-in: is an address known, create a player, verify a code.
// Registrations are limited per peer address, code tries per connection and per address;
// beyond them a registration is Overloaded and a try refused like a wrong code.
class PlayerHandlers {
public:
    PlayerHandlers(Storage::LeaderboardStore& store, const VerificationCodes& codes,
                   PeerBudgets& budgets, const Clock& clock);

    // Data is the ASCII address; the reply holds one byte, 1 for a known address. A known
    // address is also sent a fresh code, within the sending limit, for signing in on this
    // device.
    ResponseEnvelope DoesPlayerExist(std::span<const std::uint8_t> data) const;
    ResponseEnvelope CreateNewUser(const RequestContext& context,
                                   std::span<const std::uint8_t> data) const;
    ResponseEnvelope VerifyPlayer(const RequestContext& context,
                                  std::span<const std::uint8_t> data) const;

private:
    Storage::LeaderboardStore& store;
    const VerificationCodes& codes;
    PeerBudgets& budgets;
    const Clock& clock;
};

}  // namespace Orbvale::Service::Handlers
