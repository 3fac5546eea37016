#include "service/handlers/RunHandlers.h"

#include "leaderboard/records/CanSaveSessionResult.h"
#include "leaderboard/records/GameSession.h"
#include "leaderboard/records/ResponseStartNewGameSessionMessage.h"
#include "leaderboard/records/SaveGameSession.h"
#include "service/handlers/RunRecords.h"
#include "service/handlers/UploadedRun.h"
#include "service/handlers/VerifiedPlayer.h"

#include <cmath>
#include <string>

namespace Orbvale::Service::Handlers {

namespace {

namespace Tallyo = Com::Quarnel::Tallyo;
using Tallyo::DTO::Status;
using Tallyo::DTO::TopScoreType;

bool ScoreFitsElapsedTime(float score, DateTime handedOut, DateTime now) {
    const double elapsedSeconds =
        std::chrono::duration<double>(now - handedOut + RunHandlers::ScoreTolerance).count();
    return std::isfinite(score) && score > 0 && score <= elapsedSeconds;
}

}  // namespace

RunHandlers::RunHandlers(Storage::LeaderboardStore& runs, const BoardCatalogue& catalogue,
                         TopScoreLists& topLists, const Clock& time)
    : store(runs), boards(catalogue), lists(topLists), clock(time) {}

ResponseEnvelope RunHandlers::StartNewGameSession(const RequestContext& context,
                                                  std::span<const std::uint8_t> data) const {
    constexpr ResponseType Reply = ResponseType::NewGameSession;
    const auto player = FindVerifiedPlayer(store, context);
    if (!player) return Refused(Reply, ErrorType::NoUserExist);
    const std::string board(data.begin(), data.end());
    if (!boards.Contains(board)) return Refused(Reply, ErrorType::BoardDoesNotExists);

    Storage::StoredRun run;
    run.Id = Storage::Guid::NewGuid();
    run.PlayerId = player->Id;
    run.ConnectionId = context.ConnectionId;
    run.Board = board;
    run.RunStatus = Status::New;
    run.StartTime = clock.Now();
    run.CheckData = Storage::Guid::NewGuid();
    store.AddRun(run);
    return Granted(
        Reply,
        Payload(Tallyo::MessageData::ResponseStartNewGameSessionMessage(ToGameSession(run, {}))));
}

ResponseEnvelope RunHandlers::CanSendGameSession(const RequestContext& context,
                                                 std::span<const std::uint8_t> data) const {
    constexpr ResponseType Reply = ResponseType::CanSendGameSession;
    const auto player = FindVerifiedPlayer(store, context);
    if (!player) return Refused(Reply, ErrorType::NoUserExist);
    const auto finished = ReadPayload<Tallyo::DTO::GameSession>(data);
    const auto run = store.FindRun(finished.GameSessionID, false);
    if (!run || run->PlayerId != player->Id || run->CheckData != finished.CheckData) {
        return Refused(Reply, ErrorType::NoSuchObject);
    }
    // The service's own record of when and where the run began counts, not the upload's.
    if (run->RunStatus != Status::New ||
        !ScoreFitsElapsedTime(finished.Score, run->StartTime, clock.Now())) {
        return Refused(Reply, ErrorType::InvalidRequest);
    }

    const Storage::Guid permission = Storage::Guid::NewGuid();
    store.GrantSavePermission({permission, run->Id, finished.Score, false});
    const ListPeriod month = ListPeriod::MonthOf(run->StartTime);
    Bytes places{lists.PlaceOf(run->Board, ListPeriod::AllTime(), finished.Score, player->Id),
                 lists.PlaceOf(run->Board, month, finished.Score, player->Id)};
    return Granted(
        Reply, Payload(Tallyo::DTO::CanSaveSessionResult(
                   permission, std::move(places), {TopScoreType::AllTime, TopScoreType::Month})));
}

ResponseEnvelope RunHandlers::SaveGameSession(const RequestContext& context,
                                              std::span<const std::uint8_t> data) const {
    constexpr ResponseType Reply = ResponseType::SavedGameSession;
    const auto player = FindVerifiedPlayer(store, context);
    if (!player) return Refused(Reply, ErrorType::NoUserExist);
    const auto request = ReadPayload<Tallyo::Request::SaveGameSession>(data);
    if (!request.GameSession) return Refused(Reply, ErrorType::InvalidRequest);
    const Tallyo::DTO::GameSession& uploaded = *request.GameSession;

    const auto permission = store.FindSavePermission(request.Permission);
    const auto run = permission ? store.FindRun(permission->RunId, false) : std::nullopt;
    if (!permission || permission->RunId != uploaded.GameSessionID || !run ||
        run->PlayerId != player->Id) {
        return Refused(Reply, ErrorType::InvalidKey);
    }
    // A used permission is worth checking again only for the same upload sent again after its
    // reply was lost, which the store tells by its recording.
    if (uploaded.Score != permission->Score ||
        (!permission->Used && !ReadUploadedRun(uploaded.Data, permission->Score))) {
        return Refused(Reply, permission->Used ? ErrorType::InvalidKey : ErrorType::InvalidRequest);
    }
    // The store uses the permission up in the same transaction that saves the run, so of two
    // uploads racing with one permission only one saves it; the other is told it was saved if
    // it was the same upload.
    if (store.SaveRun(permission->Permission, run->Id, clock.Now(), uploaded.Data) ==
        Storage::LeaderboardStore::SaveResult::Refused) {
        return Refused(Reply, ErrorType::InvalidKey);
    }
    // The run waits for its verdict now; the lists change only when it is found honest.
    return Granted(Reply);
}

}  // namespace Orbvale::Service::Handlers
