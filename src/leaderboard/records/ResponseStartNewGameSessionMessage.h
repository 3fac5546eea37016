/*
 * Carries at most one game session under serializer key 0: a default-made message has an empty
 * optional, and the other constructor moves a session in.
 */
#pragma once

#include "leaderboard/records/GameSession.h"
#include "leaderboard/records/RecordTypes.h"

#include <optional>
#include <utility>

namespace Com::Quarnel::Tallyo::MessageData {

class ResponseStartNewGameSessionMessage {
public:
    std::optional<DTO::GameSession> GameSession;

    ResponseStartNewGameSessionMessage() = default;
    explicit ResponseStartNewGameSessionMessage(DTO::GameSession gameSession)
        : GameSession(std::move(gameSession)) {}

    static constexpr auto PackrelSerializer =
        ps::Class(ps::Key(0, &ResponseStartNewGameSessionMessage::GameSession));
};

}  // namespace Com::Quarnel::Tallyo::MessageData
