/*
 * Pairs a game session's id with a status and defines how the two are serialized.
 */
#pragma once

#include "leaderboard/records/RecordTypes.h"
#include "leaderboard/records/Status.h"

namespace Com::Quarnel::Tallyo::Request {

// The administrator's verdict on an uploaded run.
class AdminVerifyGameSessionRequest {
public:
    Guid GameSessionId;
    DTO::Status Status = DTO::Status::New;

    AdminVerifyGameSessionRequest() = default;
    AdminVerifyGameSessionRequest(Guid gameSessionId, DTO::Status status)
        : GameSessionId(gameSessionId), Status(status) {}

    // The id has key 0 and the status key 1; reader and writer must agree on these numbers,
    // whatever the members are called.
    static constexpr auto PackrelSerializer =
        ps::Class(ps::Key(0, &AdminVerifyGameSessionRequest::GameSessionId),
                  ps::Key(1, &AdminVerifyGameSessionRequest::Status));
};

}  // namespace Com::Quarnel::Tallyo::Request
