#include "GameSceneTest.h"
#include "ball/AdminVerifyControls.h"
#include "ball/BallController.h"
#include "ball/LocalPlayerInput.h"
#include "camera/FollowBall.h"
#include "engine/physics/Rigidbody.h"
#include "run/SharedGameData.h"
#include "run/records/TrackSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

namespace Orbvale::Testing {
namespace {

using Com::Quarnel::SharedData::TrackSession;

constexpr int Steps = 200;

// Replays a full recording through the position check and compares every step's ball position
// with the recorded one.
class PositionCheckTest : public GameSceneTest {
protected:
    ~PositionCheckTest() override { SharedGameData::Instance().SuppliedRun.reset(); }

    // The same start for the recorded run and its check: settled, then rolling along +z.
    void StartRun() {
        LoadScene();
        rig->GameOn(*ball);
        RunSteps(10);
        ball->GetBody().SetVelocity({0.0f, 0.0f, 6.0f});
    }

    // Plays a steered run and records it as a scheme would: the input of each step, then the
    // ball's position as that step begins.
    TrackSession Record() {
        StartRun();
        TrackSession run;
        for (int step = 0; step < Steps; ++step) {
            const float pressure = std::sin(static_cast<float>(step) * 0.07f);
            const bool brake = step % 50 > 35;
            input->SetControls(pressure, brake);
            const Engine::Vector3 position = ball->GetTransform().GetPosition();
            run.AddFrame(0.02f * static_cast<float>(step), position.x, position.y, position.z,
                         pressure, brake);
            RunSteps(1);
        }
        return run;
    }

    AdminVerifyControls& Check(const TrackSession& run, int steps) {
        SharedGameData::Instance().SuppliedRun = std::make_shared<const TrackSession>(run);
        StartRun();
        input->SetControlType(ControlType::AdminVerify);
        input->OnGameOn();
        RunSteps(steps);
        return Get<AdminVerifyControls>("VerifyScheme");
    }
};

TEST_F(PositionCheckTest, PassesTheRunItWasRecordedFrom) {
    const TrackSession run = Record();
    AdminVerifyControls& check = Check(run, Steps - 1);
    EXPECT_FALSE(check.IsVerified()) << "one recorded step is still to come";
    RunSteps(1);
    EXPECT_TRUE(check.IsVerified());
    EXPECT_EQ(check.GetMaxDeviation(), 0.0f);
    EXPECT_EQ(check.GetFirstDeviatingFrame(), std::nullopt);
}

TEST_F(PositionCheckTest, StopsAtTheFirstStepThatLiesBeyondTheThreshold) {
    TrackSession run = Record();
    run.Frames.At(120).PositionX += 0.011f;
    run.Frames.At(150).PositionY += 1.0f;
    AdminVerifyControls& check = Check(run, Steps);
    EXPECT_FALSE(check.IsVerified());
    EXPECT_EQ(check.GetFirstDeviatingFrame(), std::optional<std::int32_t>(120));
    EXPECT_EQ(check.GetFrameIndex(), 120);
    EXPECT_NEAR(check.GetMaxDeviation(), 0.011f, 1e-4f);
}

TEST_F(PositionCheckTest, ARunThatGoesOnPastItsRecordingHasOverrun) {
    const TrackSession run = Record();
    AdminVerifyControls& check = Check(run, Steps + 1);
    EXPECT_TRUE(check.IsVerified()) << "one step of grace for the finish";
    EXPECT_FALSE(check.HasOverrun());
    RunSteps(1);
    EXPECT_TRUE(check.HasOverrun());
    EXPECT_FALSE(check.IsVerified());
}

}  // namespace
}  // namespace Orbvale::Testing
