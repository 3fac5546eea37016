/*
 * Pins down when each response argument class reads the Data of its envelope: on Success, on the
 * absence of an error, or regardless of both. A table pairs envelopes with functions that build
 * one class and check what it extracted; each function hands back the common base, so a single
 * loop can compare Success and Error for every case. A second test feeds payloads that cannot be
 * read and expects construction to throw. The last one fixes the defaults of the base class.
 */
#include "leaderboard/networking/ResponseAdminGameSessionArgs.h"
#include "leaderboard/networking/ResponseArgs.h"
#include "leaderboard/networking/ResponseCanSendSessionMessageArgs.h"
#include "leaderboard/networking/ResponseDoesPlayerExistResponseMessageArgs.h"
#include "leaderboard/networking/ResponseGetPlayerMessageArgs.h"
#include "leaderboard/networking/ResponseGetPublicGameSessionArgs.h"
#include "leaderboard/networking/ResponseGetPublicTopScoresMessageArgs.h"
#include "leaderboard/networking/ResponseNewGameSessionMessageArgs.h"
#include "leaderboard/records/CanSaveSessionResult.h"
#include "leaderboard/records/GetPublicTopResult.h"
#include "leaderboard/records/ResponseEnvelope.h"
#include "leaderboard/records/ResponseGetPlayerMessage.h"
#include "leaderboard/records/ResponseStartNewGameSessionMessage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace ps = Com::Quarnel::PackrelToolbox::Serialization;
using namespace Com::Quarnel::Tallyo;
using namespace Com::Quarnel::Tallyo::Networking;
using Bytes = std::vector<std::uint8_t>;

const ps::Guid SessionId = ps::Guid::Parse("0a0b0c0d-0000-0000-0000-000000000001");
const ps::Guid Permission = ps::Guid::Parse("99999999-0000-0000-0000-000000000002");
// The player, new-session, top-scores and can-send classes throw when they parse these bytes. A
// failure case that carries them and still builds its record therefore shows that the data was
// left alone.
const Bytes Garbage = {0x07, 0x07, 0x07};

// Sets just the two members that the cases compare; the others keep their defaults.
DTO::GameSession Session() {
    DTO::GameSession session;
    session.GameSessionID = SessionId;
    session.BoardName = "Level3";
    return session;
}

ResponseEnvelope Reply(ResponseType type, bool success, ErrorType error, Bytes data) {
    return {type, success, error, std::move(data)};
}

// One row of the table. Check returns ResponseArgs by value, so the derived object built inside is
// cut down to its base part, which is all the final loop needs.
struct RuleCase {
    std::string Name;
    ResponseEnvelope Envelope;
    // Builds the record from Envelope and checks it; the envelope's Success and Error are
    // always checked as well.
    std::function<ResponseArgs(const ResponseEnvelope&)> Check;
};

// Runs every row and reports failures under the row's name. The payloads are serialized once up
// front, and each function builds its record from the envelope passed in, not from captured state.
TEST(ArgumentRules, BuildEachRecordFromItsReply) {
    const Bytes player = ps::Serialize(
        MessageData::ResponseGetPlayerMessage(DTO::Player(SessionId, "driver", "d@example.org")));
    const Bytes newSession =
        ps::Serialize(MessageData::ResponseStartNewGameSessionMessage(Session()));
    const Bytes canSave = ps::Serialize(DTO::CanSaveSessionResult(
        Permission, {3, 0}, {DTO::TopScoreType::AllTime, DTO::TopScoreType::Month}));
    // A score of 12.5 has an exact float representation, so the comparison after the round trip
    // can be for equality.
    const Bytes topScores = ps::Serialize(DTO::GetPublicTopResult(
        {DTO::TallyoPublicResult(SessionId, "driver", 12.5f, ps::DateTime(2025, 3, 1))}));

    const std::vector<RuleCase> cases = {
        {"player on success", Reply(ResponseType::PlayerInfo, true, ErrorType::None, player),
         [](const ResponseEnvelope& e) {
             ResponseGetPlayerMessageArgs args(e);
             EXPECT_EQ(args.Player().value().UserName, "driver");
             return args;
         }},
        {"no player on failure, data unread",
         Reply(ResponseType::PlayerInfo, false, ErrorType::InvalidKey, Garbage),
         [](const ResponseEnvelope& e) {
             // Success is false, so the garbage must be skipped; parsing it would throw here,
             // before the expectation is reached.
             ResponseGetPlayerMessageArgs args(e);
             EXPECT_FALSE(args.Player().has_value());
             return args;
         }},
        {"new game session on success",
         Reply(ResponseType::NewGameSession, true, ErrorType::None, newSession),
         [](const ResponseEnvelope& e) {
             ResponseNewGameSessionMessageArgs args(e);
             EXPECT_EQ(args.GameSession().value().GameSessionID, SessionId);
             return args;
         }},
        {"no new game session on failure",
         Reply(ResponseType::NewGameSession, false, ErrorType::BoardDoesNotExists, Garbage),
         [](const ResponseEnvelope& e) {
             // The same rule as for the player: a failed reply leaves the optional empty and does
             // not touch the data.
             ResponseNewGameSessionMessageArgs args(e);
             EXPECT_FALSE(args.GameSession().has_value());
             return args;
         }},
        {"public game session is Data itself",
         Reply(ResponseType::PublicGameSession, true, ErrorType::None, ps::Serialize(Session())),
         [](const ResponseEnvelope& e) {
             // The payload is the serialized session with no message record around it, unlike the
             // new-session reply, which wraps its session in ResponseStartNewGameSessionMessage.
             ResponseGetPublicGameSessionArgs args(e);
             EXPECT_EQ(args.PublicGameSession().value().BoardName, "Level3");
             return args;
         }},
        {"top scores on success", Reply(ResponseType::TopScores, true, ErrorType::None, topScores),
         [](const ResponseEnvelope& e) {
             ResponseGetPublicTopScoresMessageArgs args(e);
             // The size is checked with a non-fatal expectation, so the next line uses at(), which
             // throws on an empty list instead of reading out of bounds.
             EXPECT_EQ(args.Results().size(), 1u);
             EXPECT_EQ(args.Results().at(0).Score, 12.5f);
             return args;
         }},
        {"no top scores on failure",
         Reply(ResponseType::TopScores, false, ErrorType::NoSearchResults, {}),
         [](const ResponseEnvelope& e) {
             // Failure gives an empty list, not an absent one, so callers can loop over Results
             // without testing for it first.
             ResponseGetPublicTopScoresMessageArgs args(e);
             EXPECT_TRUE(args.Results().empty());
             return args;
         }},
        {"admin session read when Error is None even without Success",
         Reply(ResponseType::AdminGameSession, false, ErrorType::None, ps::Serialize(Session())),
         [](const ResponseEnvelope& e) {
             // This class goes by Error and not by Success. With Success false and Error None the
             // session is still read.
             ResponseAdminGameSessionArgs args(e);
             EXPECT_EQ(args.GameSession().value().GameSessionID, SessionId);
             return args;
         }},
        {"no admin session with an error even with Success",
         Reply(ResponseType::AdminGameSession, true, ErrorType::NoSuchObject, Garbage),
         [](const ResponseEnvelope& e) {
             // The mirror of the case above: Success is true, but the error alone keeps the
             // session absent. Changing the condition to Success would break both cases.
             ResponseAdminGameSessionArgs args(e);
             EXPECT_FALSE(args.GameSession().has_value());
             return args;
         }},
        {"player exists whatever Success says",
         Reply(ResponseType::DoesPlayerExist, false, ErrorType::None, {1}),
         [](const ResponseEnvelope& e) {
             // The answer is the data byte, here 1. Success is false and has no influence on it,
             // although the base still reports it.
             ResponseDoesPlayerExistResponseMessageArgs args(e);
             EXPECT_TRUE(args.PlayerExist());
             return args;
         }},
        {"player does not exist", Reply(ResponseType::DoesPlayerExist, true, ErrorType::None, {0}),
         [](const ResponseEnvelope& e) {
             // Success says that the query worked, the byte 0 that there is no such player; the
             // two must not be confused.
             ResponseDoesPlayerExistResponseMessageArgs args(e);
             EXPECT_FALSE(args.PlayerExist());
             return args;
         }},
        {"can-send data read even on failure",
         Reply(ResponseType::CanSendGameSession, false, ErrorType::Exception, canSave),
         [](const ResponseEnvelope& e) {
             // Data is read in spite of Success being false and Error being set, so a failed reply
             // can still bring a permission, places and score types.
             ResponseCanSendSessionMessageArgs args(e);
             EXPECT_EQ(args.SavePermission(), Permission);
             EXPECT_EQ(args.Places(), (Bytes{3, 0}));
             EXPECT_EQ(args.HighScoreTypes(),
                       (std::vector{DTO::TopScoreType::AllTime, DTO::TopScoreType::Month}));
             return args;
         }},
        {"can-send with empty data has no permission",
         Reply(ResponseType::CanSendGameSession, true, ErrorType::None, {}),
         [](const ResponseEnvelope& e) {
             // Empty data is a valid reply here and gives an absent permission and two empty
             // lists, whereas garbage makes the same class throw.
             ResponseCanSendSessionMessageArgs args(e);
             EXPECT_FALSE(args.SavePermission().has_value());
             EXPECT_TRUE(args.Places().empty());
             EXPECT_TRUE(args.HighScoreTypes().empty());
             return args;
         }},
    };
    for (const RuleCase& each : cases) {
        SCOPED_TRACE(each.Name);
        // Holds just the base part, so the two checks below are the same for every class.
        const ResponseArgs args = each.Check(each.Envelope);
        EXPECT_EQ(args.Success(), each.Envelope.Success);
        EXPECT_EQ(args.Error(), each.Envelope.Error);
    }
}

// Each class must refuse a payload it cannot read by throwing from its constructor, so that no
// half-filled record reaches a caller.
TEST(ArgumentRules, MalformedPayloadsThrowInsteadOfYieldingARecord) {
    using Build = std::function<void()>;
    // Success is true and Error is None, so the classes that look at either one go on to read the
    // data.
    const ResponseEnvelope garbage = Reply(ResponseType::None, true, ErrorType::None, Garbage);
    // Used where missing bytes are the fault: a public game session needs its record, and the
    // player check needs its one byte.
    const ResponseEnvelope empty = Reply(ResponseType::None, true, ErrorType::None, {});
    // The braces matter. With parentheses, each statement would declare a new variable called
    // garbage or empty instead of building a temporary from the envelope.
    const std::vector<std::pair<std::string, Build>> cases = {
        {"player", [&] { ResponseGetPlayerMessageArgs{garbage}; }},
        {"new game session", [&] { ResponseNewGameSessionMessageArgs{garbage}; }},
        {"public game session", [&] { ResponseGetPublicGameSessionArgs{empty}; }},
        {"top scores", [&] { ResponseGetPublicTopScoresMessageArgs{garbage}; }},
        {"can send", [&] { ResponseCanSendSessionMessageArgs{garbage}; }},
        {"does player exist without its byte",
         [&] { ResponseDoesPlayerExistResponseMessageArgs{empty}; }},
    };
    // Accepts an exception of whatever type, so the cases promise that construction fails but not
    // how.
    for (const auto& [name, build] : cases) EXPECT_ANY_THROW(build()) << name;
}

// A default-constructed base counts as a success without an error, with no envelope involved.
TEST(ArgumentRules, PlainArgsDefaultToSuccess) {
    const ResponseArgs args;
    EXPECT_TRUE(args.Success());
    EXPECT_EQ(args.Error(), ErrorType::None);
}

}  // namespace
