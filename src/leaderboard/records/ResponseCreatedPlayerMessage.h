/*
 * Carries a player's id as a serializable reply payload, stored under key 0.
 */
#pragma once

#include "leaderboard/records/RecordTypes.h"

namespace Com::Quarnel::Tallyo::MessageData {

class ResponseCreatedPlayerMessage {
public:
    // Holds a default Guid until one is given.
    Guid PlayerId;

    ResponseCreatedPlayerMessage() = default;
    explicit ResponseCreatedPlayerMessage(Guid playerId) : PlayerId(playerId) {}

    static constexpr auto PackrelSerializer =
        ps::Class(ps::Key(0, &ResponseCreatedPlayerMessage::PlayerId));
};

}  // namespace Com::Quarnel::Tallyo::MessageData
