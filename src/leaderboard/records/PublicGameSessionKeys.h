#pragma once

#include "toolbox/crypto/CryptoKeys.h"
#include "toolbox/serialization/Guid.h"

namespace Com::Quarnel::Tallyo {

// The AES key and IV under which the service sends a public run to one player. The game and the
// service both derive them with this function, so the order below is part of the protocol.
// With p the player id's 16 bytes and g the game session id's 16 bytes, each in its stored GUID
// byte order, every one of the 32 bytes is used exactly once:
//
//     Key[2i] = g[i]       Key[2i + 1] = p[i]        for i = 0 .. 7
//     IV[2i]  = p[8 + i]   IV[2i + 1]  = g[8 + i]    for i = 0 .. 7
//
// The key thus mixes the first halves of both ids and the IV their second halves, so another
// player fetching the same run gets other keys.
PackrelToolbox::Crypto::CryptoKeys GetKeysForPublicGameSession(
    const PackrelToolbox::Serialization::Guid& playerId,
    const PackrelToolbox::Serialization::Guid& gameSessionId);

}  // namespace Com::Quarnel::Tallyo
