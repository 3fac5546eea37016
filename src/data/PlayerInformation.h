#pragma once

#include "leaderboard/records/Player.h"
#include "toolbox/serialization/Declaration.h"

#include <cstdint>
#include <optional>

namespace Orbvale {

namespace ps = Com::Quarnel::PackrelToolbox::Serialization;

// The player record kept on the device (encrypted, under "PlayerInfo").
class PlayerInformation {
public:
    // The registered leaderboard identity; its presence is what makes the player registered.
    std::optional<Com::Quarnel::Tallyo::DTO::Player> OnlinePlayer;
    // Its PlayerID is the player of the game sessions of local play.
    Com::Quarnel::Tallyo::DTO::Player LocalPlayer;
    // 1 in a new record; kept only because it is part of the stored form.
    std::int32_t LatestLevel = 0;

    static constexpr auto PackrelSerializer = ps::Class(
        ps::Key(0, &PlayerInformation::OnlinePlayer), ps::Key(1, &PlayerInformation::LocalPlayer),
        ps::Key(2, &PlayerInformation::LatestLevel));
};

}  // namespace Orbvale
