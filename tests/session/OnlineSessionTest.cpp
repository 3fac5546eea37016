// The online half of a run inside the game's own frame loop, against the real leaderboard
// service (or a scripted one where the real one cannot misbehave as asked): the offline panel
// before the start and while saving, retrying once the service is back and going on offline, a
// service of another protocol version, and refused saves sent again.
#include "ScriptedService.h"
#include "ServiceFixture.h"
#include "data/CurrentPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/net/RuntimeWebClient.h"
#include "engine/net/WebClient.h"
#include "game_support/LevelSceneTest.h"
#include "leaderboard/client/ProcessConnection.h"
#include "leaderboard/client/ServiceUrl.h"
#include "leaderboard/records/CanSaveSessionResult.h"
#include "leaderboard/records/ResponseStartNewGameSessionMessage.h"
#include "run/SharedGameData.h"
#include "session/OnlineSession.h"
#include "session/SessionManager.h"
#include "toolbox/serialization/Serialization.h"
#include "ui/UIController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace Orbvale::Testing {
namespace {

namespace Tallyo = Com::Quarnel::Tallyo;
using LeaderboardTesting::Answer;
using LeaderboardTesting::ReceivedRequest;
using LeaderboardTesting::ScriptedService;
using Tallyo::Request::RequestType;

class OnlineSessionTest : public LevelSceneTest {
protected:
    ~OnlineSessionTest() override { Tallyo::ProcessConnection::Instance() = {}; }

    // The device's player is the online player, on a fresh connection of its own.
    void SignInAs(const Tallyo::DTO::Player& player, const std::string& url) {
        Tallyo::ServiceUrl::SetCommandLineValue(url);
        Tallyo::ProcessConnection::Instance() = {};
        CurrentPlayer::PlayerInfo().OnlinePlayer = player;
        CurrentPlayer::SavePlayerInfo();
    }

    // Frames until done holds; while a request is on its way each frame also waits a
    // millisecond of real time, so that game time does not run far ahead of the network.
    void RunUntilOnline(const std::function<bool()>& done, double limitSeconds = 120.0) {
        const Engine::WebClient& web = Engine::RuntimeWebClient(runtime);
        for (double run = 0; run < limitSeconds; run += Step) {
            if (done()) return;
            if (web.InFlight() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            runtime.RunFrame(Step);
        }
        ASSERT_TRUE(done()) << "not reached within " << limitSeconds << " game seconds";
    }

    // A scripted service takes any player.
    void SignInAs(const std::string& url) {
        SignInAs(Tallyo::DTO::Player(Tallyo::Guid::NewGuid(), "Ada", "ada@example.org"), url);
    }

    bool OfflinePanelShown() { return Hud().offlinePanel->IsActiveInHierarchy(); }

    // The shipped run of Level1 up to its finish, online, with the service's clock moved on by
    // more than the run's time so that the score fits it.
    void PlayToTheFinish(ServiceTests::RunningService* service) {
        PlayShippedRunUntil("Level1", [] { return GameRun::State == GameState::SavingRecord; });
        ASSERT_EQ(GameRun::State, GameState::SavingRecord);
        ASSERT_TRUE(Session().IsOnline());
        if (service) service->Clock().Advance(std::chrono::minutes(5));
    }
};

// A player registered with the real service on another device, signed in on this one.
class RegisteredPlayerTest : public OnlineSessionTest {
protected:
    void SetUp() override {
        ServiceTests::Device other(service);
        SignInAs(other.Register(service, "Ada"), service.Url());
    }

    ServiceTests::RunningService service;
};

TEST_F(RegisteredPlayerTest, WithoutTheServiceBeforeTheStartTheOfflinePanelRetriesUntilItIsBack) {
    service.Stop();

    Load("Level1");
    RunUntilOnline([&] { return OfflinePanelShown(); });
    EXPECT_EQ(Session().GetSession(), nullptr) << "no run before the service answered";
    // Retrying while the service is still away shows the panel again.
    Tap("RetryButton");
    RunUntilOnline([&] { return !OfflinePanelShown(); }, 1.0);
    RunUntilOnline([&] { return OfflinePanelShown(); });

    service.Start();
    Tap("RetryButton");
    RunUntilOnline([&] { return Session().GetSession() != nullptr; });
    EXPECT_TRUE(Session().IsOnline());
    EXPECT_FALSE(OfflinePanelShown());
    EXPECT_FALSE(SharedGameData::OfflineMode);
}

TEST_F(RegisteredPlayerTest, GoingOnOfflineBeforeTheStartPlaysTheRunOffline) {
    service.Stop();

    Load("Level1");
    RunUntilOnline([&] { return OfflinePanelShown(); });
    Tap("PlayOfflineButton");
    RunSeconds(Step);
    ASSERT_NE(Session().GetSession(), nullptr);
    EXPECT_FALSE(Session().IsOnline());
    EXPECT_TRUE(SharedGameData::OfflineMode);
    EXPECT_TRUE(Session().GetOnlineSession()->IsUploadSettled());
}

TEST_F(RegisteredPlayerTest, WithoutTheServiceWhileSavingRetryUploadsTheRunOnceItIsBack) {
    PlayToTheFinish(&service);
    service.Stop();

    RunUntilOnline([&] { return OfflinePanelShown(); });
    EXPECT_EQ(GameRun::State, GameState::SavingRecord) << "not finished while unsaved";
    service.Start();
    Tap("RetryButton");
    const OnlineSession& online = *Session().GetOnlineSession();
    RunUntilOnline(
        [&] { return GameRun::State == GameState::GameFinish && online.IsUploadSettled(); });
    EXPECT_EQ(online.GetUploadSaved(), std::optional<bool>(true));
    ASSERT_TRUE(Hud().responseCanSendSessionMessageArgs);
    EXPECT_EQ(Hud().responseCanSendSessionMessageArgs->Places(), (Tallyo::Bytes{1, 1}));
}

TEST_F(RegisteredPlayerTest, GoingOnOfflineWhileSavingFinishesWithoutAnUpload) {
    PlayToTheFinish(&service);
    service.Stop();

    RunUntilOnline([&] { return OfflinePanelShown(); });
    Tap("PlayOfflineButton");
    RunUntilOnline([&] { return GameRun::State == GameState::GameFinish; });
    EXPECT_FALSE(Session().IsOnline());
    EXPECT_TRUE(Session().GetOnlineSession()->IsUploadSettled());
    EXPECT_FALSE(Session().GetOnlineSession()->GetUploadSaved());
}

TEST_F(OnlineSessionTest, AnotherProtocolVersionLeavesForWrongVersion) {
    ScriptedService service;
    service.On(RequestType::Version, [](const ReceivedRequest&) {
        return Answer{.RawBody = {2, 0, 0, 0}};
    });
    SignInAs(service.Url());
    Load("Level1");
    RunUntilOnline([&] { return runtime.GetActiveScene().GetName() == "WrongVersion"; });
    for (const ReceivedRequest& request : service.Received())
        EXPECT_EQ(request.Envelope.Type, RequestType::Version) << "nothing but the version asked";
}

// Every save refused: the first and three more, then the run is given up, unsaved.
TEST_F(OnlineSessionTest, ARefusedSaveIsSentAgainThreeTimes) {
    ScriptedService service;
    const auto envelope = [](Tallyo::ResponseType type, bool success, Tallyo::Bytes data) {
        return Answer{.Envelope = Tallyo::ResponseEnvelope(
                          type, success,
                          success ? Tallyo::ErrorType::None : Tallyo::ErrorType::DatabaseError,
                          std::move(data))};
    };
    service.On(RequestType::StartNewGameSession, [&](const ReceivedRequest&) {
        Tallyo::DTO::GameSession session("Level1", ScriptedService::ConnectionId,
                                         Tallyo::Guid::NewGuid(), 0);
        return envelope(Tallyo::ResponseType::NewGameSession, true,
                        Tallyo::ps::Serialize(
                            Tallyo::MessageData::ResponseStartNewGameSessionMessage(session)));
    });
    service.On(RequestType::CanSendGameSession, [&](const ReceivedRequest&) {
        return envelope(
            Tallyo::ResponseType::CanSendGameSession, true,
            Tallyo::ps::Serialize(Tallyo::DTO::CanSaveSessionResult(
                Tallyo::Guid::NewGuid(), {3, 1},
                {Tallyo::DTO::TopScoreType::AllTime, Tallyo::DTO::TopScoreType::Month})));
    });
    service.On(RequestType::SaveGameSession, [&](const ReceivedRequest&) {
        return envelope(Tallyo::ResponseType::SavedGameSession, false, {});
    });
    SignInAs(service.Url());
    PlayToTheFinish(nullptr);
    const OnlineSession& online = *Session().GetOnlineSession();
    RunUntilOnline([&] { return online.IsUploadSettled(); });

    EXPECT_EQ(online.GetUploadSaved(), std::optional<bool>(false));
    int saves = 0;
    for (const ReceivedRequest& request : service.Received())
        saves += request.Envelope.Type == RequestType::SaveGameSession;
    EXPECT_EQ(saves, 1 + OnlineSession::MaxSaveResends);
    RunUntilOnline([&] { return GameRun::State == GameState::GameFinish; });
    EXPECT_EQ(Hud().responseCanSendSessionMessageArgs->Places(), (Tallyo::Bytes{3, 1}));
}

}  // namespace
}  // namespace Orbvale::Testing
