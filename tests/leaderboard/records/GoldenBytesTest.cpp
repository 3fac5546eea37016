/*
 * Pins the serialized form of the leaderboard records, so that a change to a member's key, order
 * or null handling shows up as a byte difference. The first test compares records with byte
 * sequences written out by hand. The others send records through serialization and back, check
 * that a connection session can recover its public key from what was stored, and carry one record
 * inside the Data of another.
 */
#include "leaderboard/records/Board.h"
#include "leaderboard/records/ClientRequestEnvelope.h"
#include "leaderboard/records/ConnectionSession.h"
#include "leaderboard/records/GameSession.h"
#include "leaderboard/records/Player.h"
#include "leaderboard/records/RequestCreatePlayerMessage.h"
#include "toolbox/serialization/Serialization.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

namespace ps = Com::Quarnel::PackrelToolbox::Serialization;
using namespace Com::Quarnel::Tallyo;
using Request::ClientRequestEnvelope;
using Request::RequestType;
using Bytes = std::vector<std::uint8_t>;

// 2020-01-01 00:00:00 as its eight tick bytes.
const ps::DateTime NewYear(2020, 1, 1);
// Written out by hand and not produced by the serializer, so a mistake in writing dates cannot
// appear on both sides of a comparison. The lowest byte comes first.
const Bytes NewYearTicks = {0x00, 0x00, 0x7c, 0x8b, 0x4d, 0x8e, 0xd7, 0x08};

// Joins the parts in the order given, which lets expected sequences reuse NewYearTicks and runs of
// equal bytes.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Written is already serialized when the table is built; Expected is the literal sequence it has
// to equal.
struct GoldenCase {
    std::string Name;
    Bytes Written;
    Bytes Expected;
};

// These sequences are the contract with whatever reads the records. In the case outside ASCII, the
// two UTF-8 bytes of the accented letter become a single 0x3f, a question mark, so the text cannot
// be recovered from the data.
TEST(RecordGoldenBytes, MatchTheWire) {
    const std::vector<GoldenCase> cases = {
        {"version query envelope",
         ps::Serialize(ClientRequestEnvelope(RequestType::Version)),
         {0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00,
          0x00, 0x03, 0x01}},
        {"envelope from text outside ASCII",
         ps::Serialize(ClientRequestEnvelope(RequestType::DoesPlayerExist, 7, "a\xc3\xa9")),
         {0x00, 0x00, 0x00, 0x0b, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00,
          0x61, 0x3f, 0x02, 0x00, 0x07, 0x00, 0x00, 0x00, 0x03, 0x01}},
        {"create player with null data",
         ps::Serialize(Request::RequestCreatePlayerMessage("u", "r", "e", std::nullopt)),
         {0x00, 0x00, 0x00, 0x01, 'u', 0x01, 0x00, 0x01, 'r', 0x02, 0x00, 0x01, 'e', 0x03, 0x00,
          0x00, 0x00, 0x00, 0x00}},
        {"board carries the record base's members first",
         ps::Serialize(DTO::Board("b", "d", 2, {0x09}, DTO::Status::Saved)),
         {0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x09, 0x01, 0x00, 0x02, 0x02, 0x00,
          0x01, 'd',  0x03, 0x00, 0x01, 'b',  0x04, 0x00, 0x02, 0x00, 0x00, 0x00}},
        {"player with null texts",
         ps::Serialize(DTO::Player({}, DTO::Status::Valid, ps::Guid{}, std::nullopt, std::nullopt,
                                   NewYear, NewYear, 0)),
         Concat({{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x05, 0x02, 0x00},
                 Bytes(16, 0x00),
                 {0x03, 0x01, 0x04, 0x01, 0x05, 0x00},
                 NewYearTicks,
                 {0x06, 0x00},
                 NewYearTicks,
                 {0x07, 0x00, 0x00, 0x00, 0x00, 0x00}})},
        {"connection session: keys 0, 1, 5, 6, 7 and no public key",
         [] {
             // Members are assigned one by one because the case needs a public key that does not
             // belong to the server keys.
             DTO::ConnectionSession session;
             session.ConnectionSessionID = 3;
             session.PlayerPublicKey = {0xaa, 0xbb};
             session.ServerKeys = {0xcc};
             session.IPAddress = "ip";
             session.CreateDate = NewYear;
             // Set on purpose although it is not serialized: none of these three bytes may turn up
             // in the expected sequence.
             session.PublicKey = {0xdd, 0xee, 0xff};
             return ps::Serialize(session);
         }(),
         Concat({{0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02,
                  0x00, 0x00, 0x00, 0xaa, 0xbb, 0x05, 0x00, 0x01, 0x00, 0x00,
                  0x00, 0xcc, 0x06, 0x00, 0x02, 'i',  'p',  0x07, 0x00},
                 NewYearTicks})},
    };
    for (const GoldenCase& each : cases) EXPECT_EQ(each.Written, each.Expected) << each.Name;
}

// Gives every constructor argument but one a telling value, so that members swapped on the way out
// or back would be noticed.
TEST(RecordGoldenBytes, GameSessionRoundTripsEveryMemberInKeyOrder) {
    const ps::Guid id = ps::Guid::Parse("00112233-4455-6677-8899-aabbccddeeff");
    const ps::Guid player = ps::Guid::Parse("ffeeddcc-bbaa-9988-7766-554433221100");
    // Random, so it can be checked only by comparing it after the round trip, not against fixed
    // bytes.
    const ps::Guid check = ps::Guid::NewGuid();
    const DTO::GameSession session({1, 2, 3}, DTO::Status::Verifying, id, 12, player, "Level1",
                                   41.5f, NewYear, NewYear.AddSeconds(41.5), 0, check);
    const Bytes bytes = ps::Serialize(session);
    const auto read = ps::Deserialize<DTO::GameSession>(bytes);
    // Serializing the copy again must give identical bytes, which covers all that is written, in
    // one comparison.
    EXPECT_EQ(ps::Serialize(read), bytes);
    EXPECT_EQ(read.Data, session.Data);
    EXPECT_EQ(read.Status, DTO::Status::Verifying);
    EXPECT_EQ(read.GameSessionID, id);
    EXPECT_EQ(read.ConnectionSessionID, 12);
    EXPECT_EQ(read.PlayerID, player);
    EXPECT_EQ(read.BoardName, "Level1");
    EXPECT_EQ(read.Score, 41.5f);
    EXPECT_EQ(read.StartTime, NewYear);
    EXPECT_EQ(read.EndTime, NewYear.AddSeconds(41.5));
    EXPECT_EQ(read.CheckData, check);
    // Data (key 0) and Status (key 1) lead, then the session's own keys from 2.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 11),
              (Bytes{0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 1, 2, 3, 0x01}));
    // The three data bytes sit at 7 to 9 and key 1 at 10, which puts key 2, the first of the
    // session's own, at 13. Another data length would shift these positions.
    EXPECT_EQ(bytes[13], 0x02);
}

// The public key is not stored with the session, so it has to be derived again from ServerKeys
// when a session is rebuilt.
TEST(RecordGoldenBytes, ConnectionSessionKeepsTheServiceKeyPair) {
    const DTO::ConnectionSession fresh("127.0.0.1", 1024);
    // Fatal on a mismatch, because the next line reads the first element.
    ASSERT_EQ(fresh.ServerKeys.size(), 596u);
    EXPECT_EQ(fresh.ServerKeys[0], 0x07);
    ASSERT_EQ(fresh.PublicKey.size(), 148u);
    EXPECT_EQ(fresh.PublicKey[0], 0x06);
    EXPECT_EQ(fresh.ConnectionSessionID, 0);
    EXPECT_TRUE(fresh.PlayerPublicKey.empty());

    const auto stored = ps::Deserialize<DTO::ConnectionSession>(ps::Serialize(fresh));
    // Deserializing alone does not restore the public key; the constructor that takes the stored
    // members does.
    EXPECT_TRUE(stored.PublicKey.empty());
    const DTO::ConnectionSession reloaded(5, {1}, stored.ServerKeys, stored.IPAddress,
                                          stored.CreateDate, 1024);
    // Equality shows that the rebuilt session offers clients the same key as before it was stored.
    EXPECT_EQ(reloaded.PublicKey, fresh.PublicKey);
}

// SetObject and GetObject are given the same flag each time. With false, Data is exactly the
// serialized message; with true it holds other bytes, which GetObject turns back into the message.
TEST(RecordGoldenBytes, PayloadsTravelInsideRecordData) {
    DTO::Board board;
    const Request::RequestCreatePlayerMessage message("name", "", "a@b.c", Bytes{4, 5});
    board.SetObject(message, false);
    EXPECT_EQ(board.Data, ps::Serialize(message));
    EXPECT_EQ(board.GetObject<Request::RequestCreatePlayerMessage>(false).Email, "a@b.c");

    board.SetObject(message, true);
    // Without this check, the round trip below would also pass if the flag had no effect.
    EXPECT_NE(board.Data, ps::Serialize(message));
    const auto read = board.GetObject<Request::RequestCreatePlayerMessage>(true);
    EXPECT_EQ(read.UserName, "name");
    EXPECT_EQ(read.Data, (Bytes{4, 5}));
}

}  // namespace
