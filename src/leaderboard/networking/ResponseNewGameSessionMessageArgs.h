/*
 * Unpacks a reply envelope into a game session by deserializing Data as a
 * ResponseStartNewGameSessionMessage, the wrapper around it, and keeping its GameSession.
 */
#pragma once

#include "leaderboard/networking/ResponseArgs.h"
#include "leaderboard/records/GameSession.h"
#include "leaderboard/records/ResponseEnvelope.h"
#include "leaderboard/records/ResponseStartNewGameSessionMessage.h"

#include <optional>

namespace Com::Quarnel::Tallyo::Networking {

// The service's new game session; only a successful reply carries one.
class ResponseNewGameSessionMessageArgs : public ResponseArgs {
public:
    explicit ResponseNewGameSessionMessageArgs(const ResponseEnvelope& envelope)
        : ResponseArgs(envelope) {
        // On a refusal Data is left unread and gameSession stays empty; the reason is then found
        // in Error(), which the base has already copied.
        if (envelope.Success) {
            gameSession =
                ps::Deserialize<MessageData::ResponseStartNewGameSessionMessage>(envelope.Data)
                    .GameSession;
        }
    }

    const std::optional<DTO::GameSession>& GameSession() const { return gameSession; }

private:
    std::optional<DTO::GameSession> gameSession;
};

}  // namespace Com::Quarnel::Tallyo::Networking
