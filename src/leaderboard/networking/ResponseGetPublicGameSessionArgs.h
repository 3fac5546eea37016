#pragma once

#include "leaderboard/networking/ResponseArgs.h"
#include "leaderboard/records/GameSession.h"
#include "leaderboard/records/ResponseEnvelope.h"

#include <optional>

namespace Com::Quarnel::Tallyo::Networking {

// Another player's run; its Data is encrypted for the requesting player. The reply's Data is
// the game session itself, not wrapped in a message.
class ResponseGetPublicGameSessionArgs : public ResponseArgs {
public:
    explicit ResponseGetPublicGameSessionArgs(const ResponseEnvelope& envelope)
        : ResponseArgs(envelope) {
        if (envelope.Success) publicGameSession = ps::Deserialize<DTO::GameSession>(envelope.Data);
    }

    const std::optional<DTO::GameSession>& PublicGameSession() const { return publicGameSession; }

private:
    std::optional<DTO::GameSession> publicGameSession;
};

}  // namespace Com::Quarnel::Tallyo::Networking
