#include "ServiceFixture.h"
#include "leaderboard/records/PublicGameSessionKeys.h"
#include "run/records/SharedTrackSession.h"
#include "toolbox/crypto/Encryption.h"

namespace {

using namespace ServiceTests;
using Tallyo::ErrorType;
using Tallyo::DTO::TopScoreType;
namespace Toolbox = Com::Quarnel::PackrelToolbox;

class Runs : public ::testing::Test {
protected:
    std::optional<Tallyo::Networking::ResponseCanSendSessionMessageArgs> CanSend(
        const Tallyo::DTO::GameSession& session, const Guid& player) {
        return phone.Await(phone.Api().OnResponseCanSendSessionMessage,
                           [&] { phone.Api().RequestCanSendGameSession(session, player); });
    }
    std::optional<Tallyo::Networking::ResponseArgs> Save(const Tallyo::DTO::GameSession& session,
                                                         const Guid& player,
                                                         const Guid& permission) {
        return phone.Await(phone.Api().OnResponseSavedGameSessionMessage, [&] {
            phone.Api().RequestSendGameSession(session, player, permission);
        });
    }

    RunningService service;
    Device phone{service};
    Tallyo::DTO::Player ada = phone.Register(service, "ada");
};

TEST_F(Runs, StartCheckSaveAndReplayOneRun) {
    auto session = phone.StartRun(ada.PlayerID);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->Status, Tallyo::DTO::Status::New);
    EXPECT_NE(session->ConnectionSessionID, 0);
    EXPECT_EQ(session->StartTime, service.Clock().Now());

    service.Clock().Advance(std::chrono::seconds(30));
    session->EndSession(25.0f);
    const auto granted = CanSend(*session, ada.PlayerID);
    ASSERT_TRUE(granted && granted->Success());
    ASSERT_TRUE(granted->SavePermission());
    EXPECT_EQ(granted->Places(), (Bytes{1, 1}));
    EXPECT_EQ(granted->HighScoreTypes(),
              (std::vector<TopScoreType>{TopScoreType::AllTime, TopScoreType::Month}));

    const Com::Quarnel::SharedData::TrackSession recorded = Recording(1250);
    session->Data = Compressed(recorded);
    EXPECT_TRUE(Save(*session, ada.PlayerID, *granted->SavePermission())->Success());
    // The same upload sent again, as after a lost reply, is told it was saved; the permission
    // takes nothing else, and a saved run cannot be checked again.
    EXPECT_TRUE(Save(*session, ada.PlayerID, *granted->SavePermission())->Success());
    Tallyo::DTO::GameSession other = *session;
    other.Data = Compressed(Recording(1251));
    EXPECT_EQ(Save(other, ada.PlayerID, *granted->SavePermission())->Error(),
              ErrorType::InvalidKey);
    EXPECT_EQ(CanSend(*session, ada.PlayerID)->Error(), ErrorType::InvalidRequest);

    // A saved run waits for its verdict: not listed, not to be fetched.
    EXPECT_TRUE(phone.TopList(ada.PlayerID, 0, 0).empty());
    const auto unjudged = phone.Await(phone.Api().OnResponseGetPublicGameSession, [&] {
        phone.Api().RequestGetPublicGameSession(session->GameSessionID, ada.PlayerID);
    });
    EXPECT_EQ(unjudged->Error(), ErrorType::NoSuchObject);
    const auto judged = ApproveWaitingRuns(service);
    ASSERT_EQ(judged.size(), 1u);
    EXPECT_EQ(judged[0].GameSessionID, session->GameSessionID);
    EXPECT_EQ(judged[0].Data, session->Data);

    const auto list = phone.TopList(ada.PlayerID, 0, 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].GameSessionId, session->GameSessionID);
    EXPECT_EQ(list[0].UserName, "ada");
    EXPECT_FLOAT_EQ(list[0].Score, 25.0f);

    // Another player fetches the run: it opens only under that player's keys and holds the
    // recorded input, step by step.
    Device tablet(service);
    const Tallyo::DTO::Player bob = tablet.Register(service, "bob");
    const auto fetched = tablet.Await(tablet.Api().OnResponseGetPublicGameSession, [&] {
        tablet.Api().RequestGetPublicGameSession(session->GameSessionID, bob.PlayerID);
    });
    ASSERT_TRUE(fetched && fetched->Success());
    const Tallyo::DTO::GameSession& run = *fetched->PublicGameSession();
    EXPECT_EQ(run.GameSessionID, session->GameSessionID);
    EXPECT_TRUE(run.PlayerID.IsEmpty());
    const Bytes opened =
        Toolbox::Compression::Decompress(Toolbox::Crypto::Encryption::Instance().Decrypt(
            run.Data, Tallyo::GetKeysForPublicGameSession(bob.PlayerID, run.GameSessionID)));
    const auto replay = ps::Deserialize<Com::Quarnel::SharedData::SharedTrackSession>(opened);
    ASSERT_EQ(replay.FrameCount(), 1250);
    for (const auto& [step, frame] : recorded.Frames) {
        EXPECT_EQ(replay.GetFrame(step).XAxisPressure, frame.XAxisPressure);
        EXPECT_EQ(replay.GetFrame(step).BrakeOn, frame.BrakeOn);
    }
    EXPECT_THROW(
        Toolbox::Compression::Decompress(Toolbox::Crypto::Encryption::Instance().Decrypt(
            run.Data, Tallyo::GetKeysForPublicGameSession(ada.PlayerID, run.GameSessionID))),
        std::exception);
}

TEST_F(Runs, StartAndCheckRefusals) {
    EXPECT_FALSE(phone.StartRun(Guid::NewGuid()));
    const auto unknownBoard = phone.Await(phone.Api().OnResponseNewGameSessionMessage, [&] {
        phone.Api().RequestStartNewGameSession("Menu", ada.PlayerID);
    });
    EXPECT_EQ(unknownBoard->Error(), ErrorType::BoardDoesNotExists);
    const auto unknownPlayer = phone.Await(phone.Api().OnResponseNewGameSessionMessage, [&] {
        phone.Api().RequestStartNewGameSession("Level1", Guid::NewGuid());
    });
    EXPECT_EQ(unknownPlayer->Error(), ErrorType::NoUserExist);

    Device tablet(service);
    const Tallyo::DTO::Player bob = tablet.Register(service, "bob");
    const Tallyo::DTO::GameSession session = *phone.StartRun(ada.PlayerID);
    service.Clock().Advance(std::chrono::seconds(20));
    const auto withScore = [&](float score) {
        Tallyo::DTO::GameSession finished = session;
        finished.Score = score;
        return finished;
    };
    Tallyo::DTO::GameSession forged = withScore(10.0f);
    forged.CheckData = Guid::NewGuid();
    const struct {
        const char* Case;
        Tallyo::DTO::GameSession Session;
        Guid Player;
        ErrorType Expected;
    } cases[] = {
        {"longer than the time that passed", withScore(21.5f), ada.PlayerID,
         ErrorType::InvalidRequest},
        {"not a number", withScore(std::numeric_limits<float>::quiet_NaN()), ada.PlayerID,
         ErrorType::InvalidRequest},
        {"zero", withScore(0.0f), ada.PlayerID, ErrorType::InvalidRequest},
        {"negative", withScore(-3.0f), ada.PlayerID, ErrorType::InvalidRequest},
        {"someone else's run", withScore(10.0f), bob.PlayerID, ErrorType::NoSuchObject},
        {"an unknown player", withScore(10.0f), Guid::NewGuid(), ErrorType::NoUserExist},
        {"a forged check value", forged, ada.PlayerID, ErrorType::NoSuchObject},
    };
    for (const auto& each : cases) {
        const auto reply = CanSend(each.Session, each.Player);
        ASSERT_TRUE(reply) << each.Case;
        EXPECT_EQ(reply->Error(), each.Expected) << each.Case;
        EXPECT_FALSE(reply->SavePermission()) << each.Case;
    }
    EXPECT_TRUE(CanSend(withScore(20.5f), ada.PlayerID)->Success());
}

TEST_F(Runs, UploadsWithUnsoundRecordingsAreRefused) {
    Tallyo::DTO::GameSession session = *phone.StartRun(ada.PlayerID);
    service.Clock().Advance(std::chrono::seconds(20));
    session.Score = 10.0f;
    const Guid permission = *CanSend(session, ada.PlayerID)->SavePermission();

    using Com::Quarnel::SharedData::TrackSession;
    using Com::Quarnel::SharedData::TrackSessionFrame;
    TrackSession outOfRange = Recording(500);
    outOfRange.Frames.At(7).XAxisPressure = 1.5f;
    TrackSession notFinite = Recording(500);
    notFinite.Frames.At(9).XAxisPressure = std::numeric_limits<float>::infinity();
    TrackSession outOfOrder;
    for (int step = 0; step < 500; ++step) {
        const int id = step == 3 ? 4 : step == 4 ? 3 : step;
        outOfOrder.Frames.Add(
            id, TrackSessionFrame(static_cast<std::uint16_t>(id), 0, 0, 0, 0, 0, false));
    }
    const struct {
        const char* Case;
        Bytes Data;
    } cases[] = {
        {"steering beyond +1", Compressed(outOfRange)},
        {"steering not finite", Compressed(notFinite)},
        {"frames out of order", Compressed(outOfOrder)},
        {"three steps too few", Compressed(Recording(497))},
        {"three steps too many", Compressed(Recording(503))},
        {"not compressed", ps::Serialize(Recording(500))},
        {"no recording", {}},
    };
    for (const auto& each : cases) {
        session.Data = each.Data;
        EXPECT_EQ(Save(session, ada.PlayerID, permission)->Error(), ErrorType::InvalidRequest)
            << each.Case;
    }
    session.Data = Compressed(Recording(498));
    EXPECT_EQ(Save(session, ada.PlayerID, Guid::NewGuid())->Error(), ErrorType::InvalidKey);
    Tallyo::DTO::GameSession otherScore = session;
    otherScore.Score = 9.0f;
    EXPECT_EQ(Save(otherScore, ada.PlayerID, permission)->Error(), ErrorType::InvalidRequest);
    EXPECT_TRUE(Save(session, ada.PlayerID, permission)->Success());
}

TEST_F(Runs, VerifiersLeaseRunsAndJudgeOnlyTheRunsTheyHold) {
    ASSERT_TRUE(phone.PlayAndUpload(service, ada.PlayerID, 20.0f));
    Device admin(service, {service.AdminClientKeys(), service.AdminServicePublicKey()});
    const auto take = [&] {
        return admin.Await(admin.Api().OnAdminResponseGameSession,
                           [&] { admin.Api().AdminGetUnverifiedSession(); });
    };
    const auto judge = [&](const Guid& run, Tallyo::DTO::Status verdict) {
        return admin.Await(admin.Api().OnAdminResponseGameSessionStatusSaved,
                           [&] { admin.Api().AdminVerifyGameSession(run, verdict); });
    };

    const auto first = take();
    ASSERT_TRUE(first && first->Success());
    const Guid run = first->GameSession()->GameSessionID;
    EXPECT_EQ(first->GameSession()->Status, Tallyo::DTO::Status::Verifying);
    EXPECT_FLOAT_EQ(first->GameSession()->Score, 20.0f);
    // Leased: nobody else gets it while its verifier may still answer, a minute and a tenth of
    // the claimed 20 s.
    EXPECT_EQ(take()->Error(), ErrorType::NoSearchResults);
    service.Clock().Advance(std::chrono::milliseconds(61'900));
    EXPECT_EQ(take()->Error(), ErrorType::NoSearchResults);
    service.Clock().Advance(std::chrono::milliseconds(200));
    const auto again = take();
    ASSERT_TRUE(again && again->Success());
    EXPECT_EQ(again->GameSession()->GameSessionID, run);

    EXPECT_EQ(judge(run, Tallyo::DTO::Status::Saved)->Error(), ErrorType::InvalidRequest);
    EXPECT_EQ(judge(Guid::NewGuid(), Tallyo::DTO::Status::Valid)->Error(), ErrorType::NoSuchObject);
    EXPECT_TRUE(phone.TopList(ada.PlayerID, 0, 0).empty());
    EXPECT_TRUE(judge(run, Tallyo::DTO::Status::Valid)->Success());
    // Judged once, for good.
    EXPECT_EQ(judge(run, Tallyo::DTO::Status::Invalid)->Error(), ErrorType::InvalidRequest);
    ASSERT_EQ(phone.TopList(ada.PlayerID, 0, 0).size(), 1u);
}

TEST_F(Runs, TopListsHoldEachPlayersBestAndMonthsSplitAtMidnightUtc) {
    Device tablet(service);
    const Tallyo::DTO::Player bob = tablet.Register(service, "bob");
    Device laptop(service);
    const Tallyo::DTO::Player eve = laptop.Register(service, "eve");

    // January's runs are handed out before midnight, February's after.
    service.Clock().Set(DateTime(2024, 1, 31, 23, 58, 0, 0, ps::DateTimeKind::Utc));
    ASSERT_TRUE(phone.PlayAndUpload(service, ada.PlayerID, 40.0f));
    ASSERT_TRUE(tablet.PlayAndUpload(service, bob.PlayerID, 42.0f));
    service.Clock().Set(DateTime(2024, 2, 1, 0, 0, 0, 0, ps::DateTimeKind::Utc));
    ASSERT_TRUE(phone.PlayAndUpload(service, ada.PlayerID, 45.0f));
    ASSERT_TRUE(laptop.PlayAndUpload(service, eve.PlayerID, 30.0f));
    ASSERT_TRUE(laptop.PlayAndUpload(service, eve.PlayerID, 35.0f));
    ASSERT_TRUE(phone.PlayAndUpload(service, ada.PlayerID, 44.0f, "Level2"));
    // Eve's 30 s did not hold up: it counts nowhere.
    const auto judged = JudgeWaitingRuns(service, [&](const Tallyo::DTO::GameSession& run) {
        return run.PlayerID == eve.PlayerID && run.Score == 30.0f ? Tallyo::DTO::Status::Invalid
                                                                  : Tallyo::DTO::Status::Valid;
    });
    ASSERT_EQ(judged.size(), 6u);

    const auto names = [](const std::vector<Tallyo::DTO::TallyoPublicResult>& rows) {
        std::vector<std::string> result;
        for (const auto& row : rows) result.push_back(row.UserName.value_or("?"));
        return result;
    };
    const auto allTime = phone.TopList(ada.PlayerID, 0, 0);
    EXPECT_EQ(names(allTime), (std::vector<std::string>{"eve", "ada", "bob"}));
    EXPECT_FLOAT_EQ(allTime[0].Score, 35.0f);
    EXPECT_FLOAT_EQ(allTime[1].Score, 40.0f);
    EXPECT_EQ(names(phone.TopList(ada.PlayerID, 1, 2024)),
              (std::vector<std::string>{"ada", "bob"}));
    const auto february = phone.TopList(ada.PlayerID, 2, 2024);
    EXPECT_EQ(names(february), (std::vector<std::string>{"eve", "ada"}));
    EXPECT_FLOAT_EQ(february[1].Score, 45.0f);
    EXPECT_TRUE(phone.TopList(ada.PlayerID, 3, 2024).empty());

    // The places a run would take count each other player's best listed run once.
    Tallyo::DTO::GameSession next = *tablet.StartRun(bob.PlayerID);
    service.Clock().Advance(std::chrono::seconds(60));
    next.Score = 41.0f;
    const auto places = tablet.Await(tablet.Api().OnResponseCanSendSessionMessage, [&] {
        tablet.Api().RequestCanSendGameSession(next, bob.PlayerID);
    });
    // All time behind eve (35) and ada (40); in February behind eve only.
    EXPECT_EQ(places->Places(), (Bytes{3, 2}));

    const auto unknownBoard = phone.Await(phone.Api().OnResponseGetPublicTopScoresMessage, [&] {
        phone.Api().RequestGetTopResults(ada.PlayerID, 0, 0, "Nowhere");
    });
    EXPECT_EQ(unknownBoard->Error(), ErrorType::BoardDoesNotExists);
    const auto badMonth = phone.Await(phone.Api().OnResponseGetPublicTopScoresMessage, [&] {
        phone.Api().RequestGetTopResults(ada.PlayerID, 13, 2024, "Level1");
    });
    EXPECT_EQ(badMonth->Error(), ErrorType::InvalidRequest);
}

}  // namespace
