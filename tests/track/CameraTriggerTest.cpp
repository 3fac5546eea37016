#include "TrackTest.h"
#include "ball/BallController.h"
#include "camera/FollowBall.h"
#include "engine/physics/Rigidbody.h"
#include "session/SessionManager.h"

#include <glm/gtx/string_cast.hpp>

namespace Orbvale::Testing {
namespace {

// The ball is kinematic, as before the run starts: camera triggers act whatever the game state.
class CameraTriggerTest : public TrackTest {
protected:
    void SetUp() override {
        Load("CameraTriggers");
        ball = &Get<BallController>("Ball");
        camera = &Get<FollowBall>("Rig");
        RunSteps(1);
    }

    // Carries the ball to x (on the line y = z = 0) and lets the triggers notice.
    void MoveBallTo(float x) {
        ball->GetBody().MovePosition({x, 0.0f, 0.0f});
        RunSteps(2);
    }

    BallController* ball = nullptr;
    FollowBall* camera = nullptr;
};

TEST_F(CameraTriggerTest, OverlappingOffsetsAddUpAndLeaveOneByOne) {
    struct Case {
        float x;
        Engine::Vector3 addedVector;
        bool lookAtBall;
    };
    // Wide spans x -10 … 10 with (1, 2, 3) and the look-at hint; Narrow spans -3 … 3 inside it
    // with (0, 0, -10) and no hint, which overwrites Wide's while the ball is in both.
    const Case cases[] = {
        {-20.0f, {0, 0, 0}, false}, {-7.0f, {1, 2, 3}, true},  {0.0f, {1, 2, -7}, false},
        {7.0f, {1, 2, 3}, false},   {20.0f, {0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        MoveBallTo(c.x);
        EXPECT_TRUE(Engine::Approximately(ball->GetAddedVector(), c.addedVector))
            << "at x " << c.x << ": " << glm::to_string(ball->GetAddedVector());
        EXPECT_EQ(ball->GetLookAtBall(), c.lookAtBall) << "at x " << c.x;
    }
}

TEST_F(CameraTriggerTest, HeightTriggerLiftsByItsHeightAndTakesItBack) {
    MoveBallTo(30.0f);
    EXPECT_TRUE(Engine::Approximately(ball->GetAddedVector(), {0, 5, 0}));
    MoveBallTo(36.0f);
    EXPECT_TRUE(Engine::Approximately(ball->GetAddedVector(), Engine::ZeroVector));
}

TEST_F(CameraTriggerTest, LookAtTargetHoldsOnlyWhileTheBallIsInside) {
    MoveBallTo(50.0f);
    EXPECT_EQ(camera->LookAt, &Object("Landmark").GetTransform());
    // Something else clearing the target while the ball stays: the trigger claims it back.
    camera->LookAt = nullptr;
    RunSteps(1);
    EXPECT_EQ(camera->LookAt, &Object("Landmark").GetTransform());
    MoveBallTo(56.0f);
    EXPECT_EQ(camera->LookAt, nullptr);
}

TEST_F(CameraTriggerTest, PivotTurnHoldsOnlyWhileTheBallIsInside) {
    MoveBallTo(70.0f);
    EXPECT_TRUE(camera->HasTriggerPivotRotation());
    MoveBallTo(76.0f);
    EXPECT_FALSE(camera->HasTriggerPivotRotation());
}

TEST_F(CameraTriggerTest, OtherBodiesPassingThroughChangeNothing) {
    auto& crate = Get<Engine::Rigidbody>("Crate");
    for (const float x : {-7.0f, 0.0f, 30.0f, 50.0f, 70.0f}) {
        crate.MovePosition({x, 0.0f, 0.0f});
        RunSteps(2);
        EXPECT_TRUE(Engine::Approximately(ball->GetAddedVector(), Engine::ZeroVector));
        EXPECT_EQ(camera->LookAt, nullptr);
        EXPECT_FALSE(camera->HasTriggerPivotRotation());
    }
}

}  // namespace
}  // namespace Orbvale::Testing
