#pragma once

#include "leaderboard/networking/ResponseArgs.h"
#include "leaderboard/records/ErrorType.h"
#include "leaderboard/records/GameSession.h"
#include "leaderboard/records/ResponseEnvelope.h"

#include <optional>

namespace Com::Quarnel::Tallyo::Networking {

// A run for the administrator to verify. The service marks this reply by its error code: the
// session is read whenever Error is None, whatever Success says.
class ResponseAdminGameSessionArgs : public ResponseArgs {
public:
    explicit ResponseAdminGameSessionArgs(const ResponseEnvelope& envelope)
        : ResponseArgs(envelope) {
        if (envelope.Error == ErrorType::None) {
            gameSession = ps::Deserialize<DTO::GameSession>(envelope.Data);
        }
    }

    const std::optional<DTO::GameSession>& GameSession() const { return gameSession; }

private:
    std::optional<DTO::GameSession> gameSession;
};

}  // namespace Com::Quarnel::Tallyo::Networking
