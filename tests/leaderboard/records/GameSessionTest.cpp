/*
 * Follows a GameSession through its life: creation with a fresh id and the current time, a start
 * that is accepted only while the session is under three minutes old, and an end that records time
 * and score.
 */
#include "leaderboard/records/GameSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>

namespace {

namespace ps = Com::Quarnel::PackrelToolbox::Serialization;
using Com::Quarnel::Tallyo::DTO::GameSession;
using Com::Quarnel::Tallyo::DTO::Status;
using std::chrono::milliseconds;

TEST(GameSession, NewRunStartsNowWithAFreshId) {
    // Taken before the sessions are built; together with the later UtcNow it brackets StartTime,
    // so no exact time needs to be known.
    const ps::DateTime before = ps::DateTime::UtcNow();
    const ps::Guid player = ps::Guid::NewGuid();
    const GameSession first("Level1", 4, player, 0);
    const GameSession second("Level1", 4, player, 0);
    // Both were built from the same arguments, so the ids must be generated for each session.
    EXPECT_NE(first.GameSessionID, second.GameSessionID);
    EXPECT_FALSE(first.GameSessionID.IsEmpty());
    EXPECT_GE(first.StartTime, before);
    EXPECT_LE(first.StartTime, ps::DateTime::UtcNow());
    EXPECT_EQ(first.PlayerID, player);
    EXPECT_EQ(first.ConnectionSessionID, 4);
    EXPECT_EQ(first.Status, Status::New);
    EXPECT_TRUE(first.Data.empty());
    EXPECT_EQ(first.Score, 0.0f);
    EXPECT_FALSE(first.EndTime.has_value());
    EXPECT_TRUE(first.CheckData.IsEmpty());
}

TEST(GameSession, StartsOnlyWithinThreeMinutesOfCreation) {
    GameSession session("Level1", 0, ps::Guid{}, 0);
    const ps::DateTime created = session.StartTime;

    // One millisecond short of the limit of 180000 ms. An accepted start moves StartTime to the
    // time given.
    const ps::DateTime inTime = created + milliseconds(179999);
    session.StartSession(inTime);
    EXPECT_EQ(session.StartTime, inTime);

    // Exactly 180000 ms after the moved StartTime, which shows that the limit itself is already
    // too late.
    const ps::DateTime late = inTime + milliseconds(180000);
    try {
        session.StartSession(late);
        FAIL() << "a session three minutes old was started";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "This session can not be used");
    }
    // A refused start must leave the session as it was, so the time of the accepted one remains.
    EXPECT_EQ(session.StartTime, inTime);
}

TEST(GameSession, EndSessionStampsTheEndAndScore) {
    GameSession session("Level1", 0, ps::Guid{}, 0);
    const ps::DateTime end = session.StartTime + milliseconds(42000);
    // The score is stored as given and not worked out from the times: the run lasts 42 s, yet
    // 41.98 is kept.
    session.EndSession(41.98f, end);
    EXPECT_EQ(session.EndTime, end);
    EXPECT_EQ(session.Score, 41.98f);
}

}  // namespace
