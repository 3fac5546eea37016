/*
 * Carries the id of the wanted run as a serializable request payload.
 */
#pragma once

#include "leaderboard/records/RecordTypes.h"

namespace Com::Quarnel::Tallyo::Request {

// Asks for another player's recorded run.
class RequestGetPublicGameSession {
public:
    Guid GameSessionId;

    RequestGetPublicGameSession() = default;
    // Only the run is named here; ClientRequestEnvelope has its own PlayerID for the player who
    // asks.
    explicit RequestGetPublicGameSession(Guid gameSessionId) : GameSessionId(gameSessionId) {}

    static constexpr auto PackrelSerializer =
        ps::Class(ps::Key(0, &RequestGetPublicGameSession::GameSessionId));
};

}  // namespace Com::Quarnel::Tallyo::Request
