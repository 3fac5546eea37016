/*
 * Drives a session through its stages by running frames and checks the state, message and scene
 * after each stretch of time: tutorial, countdown, run, stay in the finish area, saving, failure
 * and replay. The helpers take durations, so expected moments are sums of the stretches run since
 * Load. Limits sit just before and just after the moment a stage should change, which pins its
 * length without needing the exact frame. Replays are chosen by setting the shared mode before the
 * level is loaded.
 */
#include "ball/BallController.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/store/KeyValueStore.h"
#include "game_support/LevelSceneTest.h"
#include "run/SharedGameData.h"
#include "session/SessionManager.h"
#include "session/SessionPlayStage.h"

#include <gtest/gtest.h>

#include <memory>

namespace Orbvale::Testing {
namespace {

class SessionFlowTest : public LevelSceneTest {};

TEST_F(SessionFlowTest, CountdownShowsThreeTwoOneThenGoAndStartsTheRun) {
    Load("Level3");
    struct Sample {
        double at;
        const char* message;
        GameState state;
    };
    // Times count from the load and fall in the middle of each second, well away from the moments
    // when the message changes.
    const Sample samples[] = {{0.5, "3", GameState::PreStart},
                              {1.5, "2", GameState::PreStart},
                              {2.5, "1", GameState::PreStart},
                              {3.5, "GO!", GameState::GameOn},
                              {4.5, "", GameState::GameOn}};
    double now = 0;
    for (const Sample& sample : samples) {
        // RunSeconds takes a duration, so the time already run is subtracted: from the sample at
        // 0.5 to the one at 1.5 it runs one second.
        RunSeconds(sample.at - now);
        now = sample.at;
        EXPECT_EQ(TextOf("GameMessage"), sample.message) << "at " << sample.at << " s";
        EXPECT_EQ(GameRun::State, sample.state) << "at " << sample.at << " s";
    }
    // The clock counts from "GO!" at 3 s.
    EXPECT_NEAR(Session().GetGameTime(), 1.5f, 0.021f);
}

TEST_F(SessionFlowTest, EveryShippedLevelFinishesWithItsStoredRun) {
    for (const char* level : {"Level1", "Level2", "Level3"}) {
        const auto run = PlayShippedRun(level);
        EXPECT_EQ(GameRun::State, GameState::GameFinish) << level;
        // Guards against a run that reaches the finish with hardly anything recorded.
        EXPECT_GT(run.FrameCount(), 300) << level;
    }
}

TEST_F(SessionFlowTest, TutorialShowsBeforeThePlayedRunButNeverBeforeAReplay) {
    Load("Level1");
    ASSERT_NE(runtime.GetActiveScene().FindObject("smartphone"), nullptr);
    RunSeconds(0.1);
    EXPECT_EQ(TextOf("Instructions"), "Tilt your phone\nto steer the ball");
    // Six seconds of tutorial, one of pause, then the three-second countdown.
    RunSeconds(9.8);
    // 0.1 + 9.8 = 9.9 of the ten seconds have passed, so the countdown is in its last tenth and
    // the run must start within the 0.5 allowed below.
    EXPECT_EQ(GameRun::State, GameState::PreStart);
    EXPECT_EQ(runtime.GetActiveScene().FindObject("smartphone"), nullptr);
    RunUntil(IsOn, 0.5);

    // Playing the level first yields a complete recording to hand to the replay.
    const auto run = PlayShippedRun("Level1");
    SharedGameData::Instance().Mode = GameMode::ViewLocalStage;
    SharedGameData::Instance().SuppliedRun =
        std::make_shared<const Com::Quarnel::SharedData::TrackSession>(run);
    Load("Level1");
    RunSeconds(0.02);
    EXPECT_EQ(runtime.GetActiveScene().FindObject("smartphone"), nullptr);
    RunSeconds(0.9);
    // After 0.02 + 0.9 = 0.92 seconds the replay is still waiting, and it must be on by 1.12:
    // about one second in all, with neither tutorial nor full countdown.
    EXPECT_EQ(GameRun::State, GameState::PreStart);
    RunUntil(IsOn, 0.2);
}

TEST_F(SessionFlowTest, LeavingTheFinishAreaEarlyRestartsTheStay) {
    Load("Level3");
    RunUntil(IsOn, 4);
    BallController& ball = *Session().GetBall();
    ball.SetGoal();
    RunSeconds(2.9);
    // Leaving and entering again with no frame between them must still reset the stay.
    ball.UnsetGoal();
    ball.SetGoal();
    RunSeconds(2.9);
    // The two stretches add up to 5.8 seconds, but neither reaches the three that are needed. The
    // next 0.12 brings the second to 3.02.
    EXPECT_EQ(GameRun::State, GameState::GameOn);
    RunSeconds(0.12);
    EXPECT_EQ(GameRun::State, GameState::SavingRecord);
}

TEST_F(SessionFlowTest, AFallFailsTheRunAndReloadsTheLevel) {
    // Level 2 cannot be finished without the brake.
    Load("Level2");
    // Kept only to compare addresses: a different active scene shows that the level was loaded
    // again.
    Engine::Scene* first = &runtime.GetActiveScene();
    RunUntil([] { return GameRun::State == GameState::GameFail; }, 40);
    // The failed scene stays active at first; the reload follows about a second later.
    EXPECT_EQ(&runtime.GetActiveScene(), first);
    RunSeconds(1.02);
    EXPECT_NE(&runtime.GetActiveScene(), first);
    EXPECT_EQ(runtime.GetActiveScene().GetName(), "Level2");
    EXPECT_EQ(GameRun::State, GameState::PreStart);
}

TEST_F(SessionFlowTest, AStrayBodyInAnEdgeVolumeIsDestroyedAndTheRunGoesOn) {
    Load("Level3");
    RunUntil(IsOn, 4);
    Engine::GameObject& stray = runtime.GetActiveScene().CreateObject("Stray");
    // Places the body in the volume that a falling ball would reach. Only the body is removed, and
    // the run does not fail as it does when the ball falls.
    stray.GetTransform().SetPosition({0, -40, 0});
    stray.AddComponent<Engine::SphereCollider>();
    stray.AddComponent<Engine::Rigidbody>();
    RunSeconds(0.1);
    EXPECT_EQ(runtime.GetActiveScene().FindObject("Stray"), nullptr);
    EXPECT_EQ(GameRun::State, GameState::GameOn);
}

TEST_F(SessionFlowTest, TimeScaleZeroFreezesTheClockAndTheRecording) {
    Load("Level3");
    RunUntil(IsOn, 4);
    RunSeconds(1);
    const float clock = Session().GetGameTime();
    // A cast to a reference throws std::bad_cast if the current session is not a play stage, so
    // the test stops here instead of using a wrong object.
    auto& stage = dynamic_cast<SessionPlayStage&>(*Session().GetSession());
    const auto frames = stage.GetTrackSession().FrameCount();
    runtime.GetTime().SetTimeScale(0);
    // Frames keep running for two seconds, but with no scaled time passing neither the clock nor
    // the recording may advance, hence the exact comparisons.
    RunSeconds(2);
    EXPECT_EQ(Session().GetGameTime(), clock);
    EXPECT_EQ(stage.GetTrackSession().FrameCount(), frames);
    runtime.GetTime().SetTimeScale(1);
    RunSeconds(0.2);
    // Recording resumes in the same session once time flows again.
    EXPECT_GT(stage.GetTrackSession().FrameCount(), frames);
}

TEST_F(SessionFlowTest, ARecordingThatReachesItsFrameLimitFailsTheRun) {
    Load("Level3");
    RunUntil(IsOn, 4);
    // Frames are added directly, without running the game, so the limit is reached quickly. The
    // loop has no other exit than the state change made by the stage itself.
    auto& stage = dynamic_cast<SessionPlayStage&>(*Session().GetSession());
    while (GameRun::State == GameState::GameOn) stage.AddTrackSessionFrame();
    EXPECT_EQ(GameRun::State, GameState::GameFail);
    // The limit is 2^16 frames, and nothing is added beyond it.
    EXPECT_EQ(stage.GetTrackSession().FrameCount(), 65536);
}

TEST_F(SessionFlowTest, AReplayWithoutARunSaysSoAndLeaves) {
    // This test supplies no run and plays none beforehand, so there is nothing to replay.
    SharedGameData::Instance().Mode = GameMode::ViewLocalStage;
    Load("Level3");
    RunSeconds(0.1);
    EXPECT_EQ(TextOf("GameMessage"), "Replay not available");
    RunSeconds(3);
    EXPECT_EQ(GameRun::State, GameState::PreStart);
}

}  // namespace
}  // namespace Orbvale::Testing
