#pragma once

#include "service/handlers/Clock.h"
#include "service/handlers/Replies.h"
#include "service/storage/LeaderboardStore.h"

#include <chrono>
#include <span>

namespace Orbvale::Service::Handlers {

// The verifiers' side of the service: a queue of uploaded runs, each handed to one verifier at
// a time for a limited lease, and the verdicts that list a run or keep it off the lists.
class AdminHandlers {
public:
    // A verifier replays hundreds of times faster than real time; one that has not answered
    // within a minute plus a tenth of the run's claimed time has died or hung, and the run goes
    // to the next verifier that asks.
    static constexpr Storage::TimeSpan LeaseBase = std::chrono::seconds(60);
    static constexpr double LeasePerClaimedSecond = 0.1;
    // A run handed out this often without a verdict crashes or stalls every verifier: Invalid.
    static constexpr int MaxHandOuts = 3;

    AdminHandlers(Storage::LeaderboardStore& store, const Clock& clock);

    // Leases the run that has waited longest for a verdict and sends it with its recording;
    // NoSearchResults when none waits.
    ResponseEnvelope GetUnverifiedSession() const;
    // Stores the verdict (Valid or Invalid) on a leased run: NoSuchObject for a run that does
    // not exist, InvalidRequest for any other verdict or a run that is not leased now.
    ResponseEnvelope SetGameSessionAsVerified(std::span<const std::uint8_t> data) const;

private:
    Storage::LeaderboardStore& store;
    const Clock& clock;
};

}  // namespace Orbvale::Service::Handlers
