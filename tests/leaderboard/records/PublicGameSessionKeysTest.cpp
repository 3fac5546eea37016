/*
 * Checks how the key and IV of a public game session are woven from the player's and the session's
 * ids. Ids made of consecutive bytes make the source of each output byte visible, and random ids
 * show that a different player leads to different keys.
 */
#include "leaderboard/records/PublicGameSessionKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

namespace ps = Com::Quarnel::PackrelToolbox::Serialization;
using Com::Quarnel::Tallyo::GetKeysForPublicGameSession;

// Byte i of the id is first + i, so a value names both its id and its position: 0x13 is byte 3 of
// the id that starts at 0x10.
ps::Guid FromBytes(std::uint8_t first) {
    std::array<std::uint8_t, 16> bytes{};
    for (std::uint8_t i = 0; i < 16; ++i) bytes[i] = static_cast<std::uint8_t>(first + i);
    return ps::Guid(bytes);
}

TEST(PublicGameSessionKeys, UseEveryByteOfBothIdsOnceInTheSharedOrder) {
    const ps::Guid player = FromBytes(0x00);   // bytes 00 .. 0f
    const ps::Guid session = FromBytes(0x10);  // bytes 10 .. 1f
    const auto keys = GetKeysForPublicGameSession(player, session);

    // The key alternates session and player over bytes 0 to 7 of each id, session first. The IV
    // does so over bytes 8 to 15, player first.
    EXPECT_EQ(keys.Key(),
              (std::vector<std::uint8_t>{0x10, 0x00, 0x11, 0x01, 0x12, 0x02, 0x13, 0x03, 0x14, 0x04,
                                         0x15, 0x05, 0x16, 0x06, 0x17, 0x07}));
    EXPECT_EQ(keys.IV(),
              (std::vector<std::uint8_t>{0x08, 0x18, 0x09, 0x19, 0x0a, 0x1a, 0x0b, 0x1b, 0x0c, 0x1c,
                                         0x0d, 0x1d, 0x0e, 0x1e, 0x0f, 0x1f}));
    std::vector<std::uint8_t> all = keys.Key();
    all.insert(all.end(), keys.IV().begin(), keys.IV().end());
    std::sort(all.begin(), all.end());
    // After sorting, the values must run from 0 to 31 without a gap, so no id byte is left out or
    // used twice.
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i], i);
}

// The session is the same for both, so the player's bytes alone must change the key and the IV.
TEST(PublicGameSessionKeys, AnotherPlayerGetsOtherKeys) {
    const ps::Guid session = ps::Guid::NewGuid();
    const auto mine = GetKeysForPublicGameSession(ps::Guid::NewGuid(), session);
    const auto theirs = GetKeysForPublicGameSession(ps::Guid::NewGuid(), session);
    EXPECT_NE(mine.Key(), theirs.Key());
    EXPECT_NE(mine.IV(), theirs.IV());
}

}  // namespace
