#include "TrackTest.h"
#include "ball/BallController.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>

namespace Orbvale::Testing {
namespace {

// The magnet sits at the origin and the ball on the x axis, so that gravity does not show in the
// pull along x; magnetForce 376.99112 = 4π × 3 × 10 pulls the unit-mass ball with 10 N at 3 units.
class MagnetTest : public TrackTest {
protected:
    void SetUp() override {
        Load("Magnets");
        ball = &Get<BallController>("Ball").GetBody();
    }

    // The ball's gain in speed towards the magnet (along -x) over one step, in units of the
    // gain one collider's pull gives at the ball's distance.
    float PullsOverOneStep() {
        const float distance = glm::length(ball->GetTransform().GetPosition());
        const float onePull = 376.99112f / (12.566371f * distance) * 0.02f;
        const float before = ball->GetVelocity().x;
        RunSteps(1);
        return (before - ball->GetVelocity().x) / onePull;
    }

    Engine::Rigidbody* ball = nullptr;
};

TEST_F(MagnetTest, PullsOncePerStepForEveryColliderInsideItsVolume) {
    RunSteps(2);  // the volume reports the ball as staying from its second step on
    EXPECT_NEAR(PullsOverOneStep(), 1.0f, 0.01f) << "the ball's own collider";

    auto& crate = Get<Engine::Rigidbody>("Crate");
    crate.GetTransform().SetPosition({-3.0f, 0.0f, 0.0f});
    RunSteps(2);
    EXPECT_NEAR(PullsOverOneStep(), 2.0f, 0.02f) << "the ball's and the crate's";

    crate.GetTransform().SetPosition({0.0f, 0.0f, 20.0f});
    RunSteps(2);
    EXPECT_NEAR(PullsOverOneStep(), 1.0f, 0.01f) << "the crate has left";
}

TEST_F(MagnetTest, PullFallsOffWithTheDistance) {
    ball->GetTransform().SetPosition({1.5f, 0.0f, 0.0f});
    RunSteps(2);
    const float before = ball->GetVelocity().x;
    RunSteps(1);
    EXPECT_NEAR(before - ball->GetVelocity().x, 0.4f, 0.02f) << "twice the pull at half of 3 units";
}

// A magnet carried at the ball's centre has no direction to pull in.
TEST_F(MagnetTest, BallOnTheMagnetsCentreIsNotPulled) {
    Load("MagnetOnBall");
    Engine::Rigidbody& carrier = Get<BallController>("Ball").GetBody();
    RunSteps(10);
    const Engine::Vector3 velocity = carrier.GetVelocity();
    EXPECT_FLOAT_EQ(velocity.x, 0.0f);
    EXPECT_NEAR(velocity.y, -9.81f * 10 * 0.02f, 0.01f) << "falling under gravity alone";
    EXPECT_FLOAT_EQ(velocity.z, 0.0f);
}

}  // namespace
}  // namespace Orbvale::Testing
