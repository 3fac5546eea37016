/*
 * Builds player records either from stored values or as new ones dated now, with the shortest
 * constructor delegating to the one that sets the dates.
 */
#include "leaderboard/records/Player.h"

#include <utility>

namespace Com::Quarnel::Tallyo::DTO {

Player::Player(Bytes data, Tallyo::DTO::Status status, Guid playerID, Text userName, Text email,
               DateTime createDate, DateTime lastUse, std::int32_t region)
    : DTO(std::move(data), status),
      PlayerID(playerID),
      UserName(std::move(userName)),
      Email(std::move(email)),
      CreateDate(createDate),
      LastUse(lastUse),
      Region(region) {}

// LastUse copies CreateDate instead of reading the clock again, so both are exactly equal. This
// needs CreateDate to be declared first. Region stays 0.
Player::Player(Guid playerID, Text userName, Text email, Bytes data, Tallyo::DTO::Status status)
    : DTO(std::move(data), status),
      PlayerID(playerID),
      UserName(std::move(userName)),
      Email(std::move(email)),
      CreateDate(DateTime::UtcNow()),
      LastUse(CreateDate) {}

Player::Player(Guid playerID, Text userName, Text email)
    : Player(playerID, std::move(userName), std::move(email), {}, Tallyo::DTO::Status::New) {}

}  // namespace Com::Quarnel::Tallyo::DTO
