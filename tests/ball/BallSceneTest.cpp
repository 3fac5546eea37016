#include "GameSceneTest.h"
#include "ball/BallController.h"
#include "ball/LocalPlayerInput.h"
#include "camera/FollowBall.h"
#include "engine/physics/Rigidbody.h"
#include "session/SessionManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Orbvale::Testing {
namespace {

using Engine::Vector3;

constexpr int SettleSteps = 10;

class BallSceneTest : public GameSceneTest {
protected:
    // Lets the ball come to rest on the floor, so that it counts as touching.
    void Settle() {
        RunSteps(SettleSteps);
        ASSERT_TRUE(ball->IsTouching());
    }
    void LiftTo(float height) {
        ball->GetTransform().SetPosition({0.0f, height, 0.0f});
        ball->GetBody().SetVelocity({0.0f, 0.0f, 0.0f});
    }
};

// The rig's camera looks along +z, so right pressure on a ball rolling along +z pushes +x.
TEST_F(BallSceneTest, SteersAndBrakesOnlyOnTheGround) {
    struct Case {
        const char* name;
        bool onGround;
    };
    for (const Case c : {Case{"on the ground", true}, Case{"in the air", false}}) {
        SCOPED_TRACE(c.name);
        LoadScene();
        if (c.onGround)
            Settle();
        else
            LiftTo(8.0f);
        ball->GetBody().SetVelocity({0.0f, 0.0f, 5.0f});
        input->SetControls(1.0f, true);
        RunSteps(1);
        EXPECT_EQ(ball->GetBraking(), c.onGround);
        if (c.onGround)
            EXPECT_GT(ball->GetBody().GetVelocity().x, 0.005f);
        else
            EXPECT_FLOAT_EQ(ball->GetBody().GetVelocity().x, 0.0f);
    }
}

// A replay is a fresh simulation under the recorded input: steering, braking and the camera the
// steering reads must give the same positions, bit for bit, in a newly loaded scene.
TEST_F(BallSceneTest, SteeredRunRepeatsExactlyInAFreshScene) {
    constexpr int Steps = 300;
    auto run = [this] {
        LoadScene();
        rig->GameOn(*ball);
        RunSteps(SettleSteps);
        ball->GetBody().SetVelocity({0.0f, 0.0f, 6.0f});
        std::vector<Vector3> positions;
        for (int step = 0; step < Steps; ++step) {
            const float pressure = std::sin(static_cast<float>(step) * 0.05f);
            input->SetControls(pressure, step % 90 > 60);
            RunSteps(1);
            positions.push_back(ball->GetTransform().GetPosition());
        }
        return positions;
    };
    const std::vector<Vector3> first = run();
    const std::vector<Vector3> second = run();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "step " << i;
    // The input did steer: the ball left the straight line it was set on.
    EXPECT_GT(std::fabs(first.back().x), 0.5f);
}

TEST_F(BallSceneTest, LeavingTheGroundEndsTouchingOnlyAfterATenthOfASecondAway) {
    Settle();
    // High above the floor: the ground ray (0.75 long) finds nothing once the ball has been
    // 0.1 s in the air. The lift takes effect in the next step, which still ends in contact.
    LiftTo(6.0f);
    RunSteps(5);
    EXPECT_TRUE(ball->IsTouching());
    RunSteps(2);
    EXPECT_FALSE(ball->IsTouching());
}

TEST_F(BallSceneTest, HoppingJustAboveTheSameSurfaceStaysTouching) {
    Settle();
    LiftTo(1.2f);  // centre 0.7 above the floor's top, within the ground ray
    RunSteps(6);
    ASSERT_FALSE(ball->IsCurrentTouching());
    EXPECT_TRUE(ball->IsTouching());
}

TEST_F(BallSceneTest, PressureOutsideTheLegalRangeIsRefusedAndChangesNothing) {
    input->SetControls(0.25f, true);
    for (float bad : {1.5f, -1.01f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()}) {
        EXPECT_THROW(input->SetControls(bad, false), std::invalid_argument);
        EXPECT_FLOAT_EQ(input->GetXAxisPressure(), 0.25f);
        EXPECT_TRUE(input->GetBrakeOn());
    }
}

TEST_F(BallSceneTest, GoalStayIsTimedInWholeStepsAndResetOnLeaving) {
    Settle();
    ball->SetGoal();
    RunSteps(3 * StepsPerSecond - 1);
    EXPECT_LT(ball->GetTimeInGoal(), BallController::GoalTime);
    RunSteps(1);
    EXPECT_GE(ball->GetTimeInGoal(), BallController::GoalTime);

    // Leaving at 2.9 s: re-entering needs a full 3 s again.
    ball->UnsetGoal();
    ball->SetGoal();
    RunSteps(145);
    ball->UnsetGoal();
    EXPECT_EQ(ball->GetTimeInGoal(), 0.0f);
    ball->SetGoal();
    RunSteps(3 * StepsPerSecond - 1);
    EXPECT_LT(ball->GetTimeInGoal(), BallController::GoalTime);
    RunSteps(1);
    EXPECT_GE(ball->GetTimeInGoal(), BallController::GoalTime);
}

TEST_F(BallSceneTest, GoalStayIsNotTimedOutsideALiveRun) {
    for (GameState state : {GameState::PreStart, GameState::GameFail, GameState::GameFinish,
                            GameState::SavingRecord}) {
        SCOPED_TRACE(static_cast<int>(state));
        GameRun::State = state;
        ball->SetGoal();
        RunSteps(4 * StepsPerSecond);
        EXPECT_EQ(ball->GetTimeInGoal(), 0.0f);
        ball->UnsetGoal();
    }
}

}  // namespace
}  // namespace Orbvale::Testing
