/*
 * Answers public read requests with either a refusal naming its reason or a granted reply.
 * GetTopScores takes no context and so asks nothing about the player; it checks the board and the
 * period before it turns to the lists. GetPublicGameSession needs a verified player first, because
 * the run's input goes out encrypted under keys made from that player's id and the run's.
 */
#include "service/handlers/ListHandlers.h"

#include "leaderboard/records/GameSession.h"
#include "leaderboard/records/PublicGameSessionKeys.h"
#include "leaderboard/records/RequestGetPublicGameSession.h"
#include "leaderboard/records/RequestGetTopScoresMessage.h"
#include "service/handlers/RunRecords.h"
#include "service/handlers/UploadedRun.h"
#include "service/handlers/VerifiedPlayer.h"
#include "toolbox/compression/Compression.h"
#include "toolbox/crypto/Encryption.h"

namespace Orbvale::Service::Handlers {

namespace {

namespace Tallyo = Com::Quarnel::Tallyo;
namespace Toolbox = Com::Quarnel::PackrelToolbox;

}  // namespace

ListHandlers::ListHandlers(Storage::LeaderboardStore& runs, const BoardCatalogue& catalogue,
                           TopScoreLists& topLists)
    : store(runs), boards(catalogue), lists(topLists) {}

ResponseEnvelope ListHandlers::GetTopScores(std::span<const std::uint8_t> data) const {
    constexpr ResponseType Reply = ResponseType::TopScores;
    const auto request = ReadPayload<Tallyo::Request::RequestGetTopScoresMessage>(data);
    const std::string board = request.Board.value_or("");
    if (!boards.Contains(board)) return Refused(Reply, ErrorType::BoardDoesNotExists);
    const auto period = ListPeriod::Requested(request.Year, request.Month);
    if (!period) return Refused(Reply, ErrorType::InvalidRequest);
    return Granted(Reply, *lists.PublicList(board, *period));
}

ResponseEnvelope ListHandlers::GetPublicGameSession(const RequestContext& context,
                                                    std::span<const std::uint8_t> data) const {
    constexpr ResponseType Reply = ResponseType::PublicGameSession;
    const auto player = FindVerifiedPlayer(store, context);
    if (!player) return Refused(Reply, ErrorType::NoUserExist);
    const auto request = ReadPayload<Tallyo::Request::RequestGetPublicGameSession>(data);
    auto run = store.FindRun(request.GameSessionId, true);
    // A run that exists but is not listed gets the same answer as a missing one, so the reply does
    // not give it away.
    if (!run || run->RunStatus != Storage::LeaderboardStore::ListedStatus)
        return Refused(Reply, ErrorType::NoSuchObject);

    const Bytes replay =
        Toolbox::Serialization::Serialize(ReadStoredRun(run->Recording).GetSharedTrackSession());
    // Compression comes before encryption because encrypted bytes hardly shrink. The keys come
    // from the asking player's id, not the driver's.
    Bytes sealed = Toolbox::Crypto::Encryption::Instance().Encrypt(
        Toolbox::Compression::Compress(replay),
        Tallyo::GetKeysForPublicGameSession(player->Id, run->Id));
    // Who drove the run and on which connection is nobody else's business: the player's id is
    // what proves a request comes from that player.
    run->PlayerId = {};
    run->ConnectionId = 0;
    run->CheckData = {};
    // Built last, since ToGameSession is given the run itself: the fields cleared above could
    // otherwise go out in the record.
    return Granted(Reply, Payload(ToGameSession(*run, std::move(sealed))));
}

}  // namespace Orbvale::Service::Handlers
