/*
 * Numbers the kinds of reply as 32-bit values running from 0 to 15 without a gap, so a new kind
 * must leave the existing numbers alone.
 */
#pragma once

#include <cstdint>

namespace Com::Quarnel::Tallyo {

// The values are fixed by the protocol.
enum class ResponseType : std::int32_t {
    None = 0,
    ReturnPing = 1,
    Error = 2,
    NewConnectionSession = 3,
    NewGameSession = 4,
    EndGameRaceSession = 5,
    PlayerCreated = 6,
    PlayerInfo = 7,
    CanSendGameSession = 8,
    SavedGameSession = 9,
    PlayerKeyUpdated = 10,
    AdminGameSession = 11,
    GameSessionStatusSaved = 12,
    DoesPlayerExist = 13,
    TopScores = 14,
    PublicGameSession = 15,
};

}  // namespace Com::Quarnel::Tallyo
