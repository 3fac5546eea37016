#pragma once

#include "leaderboard/records/GameSession.h"
#include "leaderboard/records/RecordTypes.h"

#include <optional>
#include <utility>

namespace Com::Quarnel::Tallyo::Request {

// Upload of a finished run with the permission that the can-send reply granted.
class SaveGameSession {
public:
    std::optional<DTO::GameSession> GameSession;
    Guid Permission;

    SaveGameSession() = default;
    SaveGameSession(DTO::GameSession gameSession, Guid permission)
        : GameSession(std::move(gameSession)), Permission(permission) {}

    static constexpr auto PackrelSerializer = ps::Class(ps::Key(0, &SaveGameSession::GameSession),
                                                        ps::Key(1, &SaveGameSession::Permission));
};

}  // namespace Com::Quarnel::Tallyo::Request
