/*
 * Carries a player record, or none, as a serializable reply payload.
 */
#pragma once

#include "leaderboard/records/Player.h"
#include "leaderboard/records/RecordTypes.h"

#include <optional>
#include <utility>

namespace Com::Quarnel::Tallyo::MessageData {

class ResponseGetPlayerMessage {
public:
    // Empty by default, which differs from a Player with default fields. The DTO qualifier keeps
    // the type apart from this member's name.
    std::optional<DTO::Player> Player;

    ResponseGetPlayerMessage() = default;
    explicit ResponseGetPlayerMessage(DTO::Player player) : Player(std::move(player)) {}

    static constexpr auto PackrelSerializer =
        ps::Class(ps::Key(0, &ResponseGetPlayerMessage::Player));
};

}  // namespace Com::Quarnel::Tallyo::MessageData
