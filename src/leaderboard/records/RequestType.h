/*
 * Numbers the kinds of request that an envelope can carry in its Type member.
 */
#pragma once

#include <cstdint>

namespace Com::Quarnel::Tallyo::Request {

// The values are fixed by the protocol.
enum class RequestType : std::int32_t {
    // The value a default-constructed envelope starts with, before a real kind is set.
    None = 0,
    Version = 1,
    CreateNewUser = 2,
    EndRaceSession = 3,
    StartNewGameSession = 4,
    StartNewConnectionSession = 5,
    VerifyPlayer = 6,
    CanSendGameSession = 7,
    SaveGameSession = 8,
    GetUnverifiedSession = 9,
    SetGameSessionAsVerified = 10,
    DoesPlayerExist = 11,
    GetTopScores = 12,
    GetPublicGameSession = 13,
};

}  // namespace Com::Quarnel::Tallyo::Request
