#include "service/handlers/AdminHandlers.h"

#include "leaderboard/records/AdminVerifyGameSessionRequest.h"
#include "service/handlers/RunRecords.h"

namespace Orbvale::Service::Handlers {

namespace {

namespace Tallyo = Com::Quarnel::Tallyo;
using Tallyo::DTO::Status;

}  // namespace

AdminHandlers::AdminHandlers(Storage::LeaderboardStore& runs, TopScoreLists& topLists)
    : store(runs), lists(topLists) {}

ResponseEnvelope AdminHandlers::GetUnverifiedSession() const {
    constexpr ResponseType Reply = ResponseType::AdminGameSession;
    auto run = store.TakeOldestSaved();
    if (!run) return Refused(Reply, ErrorType::NoSearchResults);
    Bytes recording = std::move(run->Recording);
    return Granted(Reply, Payload(ToGameSession(*run, std::move(recording))));
}

ResponseEnvelope AdminHandlers::SetGameSessionAsVerified(std::span<const std::uint8_t> data) const {
    constexpr ResponseType Reply = ResponseType::GameSessionStatusSaved;
    const auto request = ReadPayload<Tallyo::Request::AdminVerifyGameSessionRequest>(data);
    if (request.Status != Status::Valid && request.Status != Status::Invalid) {
        return Refused(Reply, ErrorType::InvalidRequest);
    }
    const auto run = store.SetRunStatus(request.GameSessionId, request.Status);
    if (!run) return Refused(Reply, ErrorType::NoSuchObject);
    lists.Changed(run->Board);
    return Granted(Reply);
}

}  // namespace Orbvale::Service::Handlers
