/*
 * Derives a key and IV by interleaving the bytes of two ids, with no randomness, so equal ids give
 * equal results.
 */
#include "leaderboard/records/PublicGameSessionKeys.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Com::Quarnel::Tallyo {

PackrelToolbox::Crypto::CryptoKeys GetKeysForPublicGameSession(
    const PackrelToolbox::Serialization::Guid& playerId,
    const PackrelToolbox::Serialization::Guid& gameSessionId) {
    constexpr std::size_t Half = PackrelToolbox::Serialization::Guid::Size / 2;
    const auto& player = playerId.ToByteArray();
    const auto& session = gameSessionId.ToByteArray();
    std::vector<std::uint8_t> key(2 * Half);
    std::vector<std::uint8_t> iv(2 * Half);
    // For i = 0 this fills key[0] and key[1], for i = 7 key[14] and key[15]. The session byte
    // leads in the key, the player byte in the IV.
    for (std::size_t i = 0; i < Half; ++i) {
        key[2 * i] = session[i];
        key[2 * i + 1] = player[i];
        iv[2 * i] = player[Half + i];
        iv[2 * i + 1] = session[Half + i];
    }
    return {std::move(key), std::move(iv)};
}

}  // namespace Com::Quarnel::Tallyo
