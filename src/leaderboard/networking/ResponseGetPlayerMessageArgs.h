/*
 * Unpacks a reply envelope into a player by deserializing Data as a ResponseGetPlayerMessage and
 * keeping its Player.
 */
#pragma once

#include "leaderboard/networking/ResponseArgs.h"
#include "leaderboard/records/Player.h"
#include "leaderboard/records/ResponseEnvelope.h"
#include "leaderboard/records/ResponseGetPlayerMessage.h"

#include <optional>

namespace Com::Quarnel::Tallyo::Networking {

// The verified player; only a successful reply carries one.
class ResponseGetPlayerMessageArgs : public ResponseArgs {
public:
    explicit ResponseGetPlayerMessageArgs(const ResponseEnvelope& envelope)
        : ResponseArgs(envelope) {
        // Data of a refused reply is not parsed, so player stays empty and a caller must test it
        // before reading it.
        if (envelope.Success) {
            player = ps::Deserialize<MessageData::ResponseGetPlayerMessage>(envelope.Data).Player;
        }
    }

    const std::optional<DTO::Player>& Player() const { return player; }

private:
    std::optional<DTO::Player> player;
};

}  // namespace Com::Quarnel::Tallyo::Networking
