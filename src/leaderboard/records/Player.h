#pragma once

#include "leaderboard/records/DTO.h"
#include "leaderboard/records/IRegion.h"
#include "leaderboard/records/RecordTypes.h"
#include "leaderboard/records/Status.h"

#include <cstdint>

namespace Com::Quarnel::Tallyo::DTO {

// An online player as the service knows it.
class Player : public DTO, public IRegion {
public:
    Guid PlayerID;
    Text UserName;
    Text Email;
    DateTime CreateDate;
    DateTime LastUse;
    std::int32_t Region = 0;

    Player() = default;
    Player(Bytes data, Tallyo::DTO::Status status, Guid playerID, Text userName, Text email,
           DateTime createDate, DateTime lastUse, std::int32_t region);
    // Created and last used now (UTC).
    Player(Guid playerID, Text userName, Text email, Bytes data, Tallyo::DTO::Status status);
    // Created and last used now (UTC), with empty Data and Status New.
    Player(Guid playerID, Text userName, Text email);

    std::int32_t GetRegion() const override { return Region; }
    void SetRegion(std::int32_t region) override { Region = region; }

    static constexpr auto PackrelSerializer =
        ps::Class(ps::Base<DTO>(), ps::Key(2, &Player::PlayerID), ps::Key(3, &Player::UserName),
                  ps::Key(4, &Player::Email), ps::Key(5, &Player::CreateDate),
                  ps::Key(6, &Player::LastUse), ps::Key(7, &Player::Region));
};

}  // namespace Com::Quarnel::Tallyo::DTO
