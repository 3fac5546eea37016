/*
 * Answers the verifiers: one method leases out the run that waits longest, the other stores the
 * verdict on it. Both are thin layers over the store, which keeps the leases, so the handler
 * itself holds no state between calls.
 */
#include "service/handlers/AdminHandlers.h"

#include "leaderboard/records/AdminVerifyGameSessionRequest.h"
#include "service/handlers/RunRecords.h"

#include <spdlog/spdlog.h>

namespace Orbvale::Service::Handlers {

namespace {

namespace Tallyo = Com::Quarnel::Tallyo;
using Tallyo::DTO::Status;

}  // namespace

AdminHandlers::AdminHandlers(Storage::LeaderboardStore& runs, const Clock& time)
    : store(runs), clock(time) {}

ResponseEnvelope AdminHandlers::GetUnverifiedSession() const {
    constexpr ResponseType Reply = ResponseType::AdminGameSession;
    // With these constants, a run claiming 600 s is leased for 60 + 0.1 * 600 = 120 s.
    Storage::VerificationHandOut handOut =
        store.LeaseOldestUnverified({clock.Now(), LeaseBase, LeasePerClaimedSecond, MaxHandOuts});
    // One call can give up several runs and still hand out another, so these are logged before the
    // check for an empty hand-out.
    for (const Storage::Guid& run : handOut.GivenUp) {
        spdlog::warn("run {} judged invalid: {} verifiers took it and never answered",
                     run.ToString(), MaxHandOuts);
    }
    if (!handOut.Run) return Refused(Reply, ErrorType::NoSearchResults);
    Bytes recording = std::move(handOut.Run->Recording);
    return Granted(Reply, Payload(ToGameSession(*handOut.Run, std::move(recording))));
}

ResponseEnvelope AdminHandlers::SetGameSessionAsVerified(std::span<const std::uint8_t> data) const {
    constexpr ResponseType Reply = ResponseType::GameSessionStatusSaved;
    const auto request = ReadPayload<Tallyo::Request::AdminVerifyGameSessionRequest>(data);
    // Refused before the store is touched, so no other status can be saved as a verdict.
    if (request.Status != Status::Valid && request.Status != Status::Invalid) {
        return Refused(Reply, ErrorType::InvalidRequest);
    }
    const auto run = store.StoreVerdict(request.GameSessionId, request.Status, clock.Now());
    if (!run) {
        // StoreVerdict gives the same empty result for an unknown run and for one not on lease;
        // this second lookup tells them apart for the reply.
        const bool exists = store.FindRun(request.GameSessionId, false).has_value();
        return Refused(Reply, exists ? ErrorType::InvalidRequest : ErrorType::NoSuchObject);
    }
    return Granted(Reply);
}

}  // namespace Orbvale::Service::Handlers
