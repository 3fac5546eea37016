#include "TrackTest.h"
#include "engine/physics/Rigidbody.h"
#include "track/SpringBoard.h"

#include <cmath>

namespace Orbvale::Testing {
namespace {

// Plate travels 1 unit up at 2 units per second (25 steps) and launches with 2 × 0.5 = 1 N s.
// The probe falls freely beside a twin, so the launch shows as the difference of their speeds.
class SpringBoardTest : public TrackTest {
protected:
    void SetUp() override {
        Load("SpringBoards");
        RunSteps(1);
        probe = &Get<Engine::Rigidbody>("Probe");
        reference = &Get<Engine::Rigidbody>("Reference");
    }

    float Launched() const { return probe->GetVelocity().y - reference->GetVelocity().y; }
    float PlateHeight(std::string_view plate = "Plate") {
        return Object(plate).GetTransform().GetLocalPosition().y;
    }

    // Steps the board through one travel and returns the step (counted from the call) in which
    // it launched, checking the plate's way there.
    int TravelUntilLaunch(SpringBoard& board, float launchedBefore) {
        for (int step = 1; step <= 40; ++step) {
            RunSteps(1);
            if (!board.IsStarted()) return step;
            EXPECT_NEAR(PlateHeight(), 0.04f * step, 1e-4f) << "step " << step;
            EXPECT_NEAR(Launched(), launchedBefore, 1e-4f) << "launched early, step " << step;
        }
        ADD_FAILURE() << "never launched";
        return 0;
    }

    Engine::Rigidbody* probe = nullptr;
    Engine::Rigidbody* reference = nullptr;
};

TEST_F(SpringBoardTest, TravelsAtItsSpeedLaunchesOnArrivalAndRelaunchesAfterAFullTravel) {
    auto& board = Get<SpringBoard>("Plate");
    EXPECT_TRUE(Engine::Approximately(board.GetForce(), Engine::UpVector));

    board.Spring(*probe);
    EXPECT_NEAR(TravelUntilLaunch(board, 0.0f), 25, 1);
    EXPECT_NEAR(Launched(), 1.0f, 1e-4f);
    RunSteps(10);
    EXPECT_FLOAT_EQ(PlateHeight(), 1.0f) << "the plate stays at its end";
    EXPECT_NEAR(Launched(), 1.0f, 1e-4f) << "one launch per landing";

    // A landing on a board that has fired puts the plate back at the start.
    board.Spring(*probe);
    EXPECT_NEAR(TravelUntilLaunch(board, 1.0f), 25, 1);
    EXPECT_NEAR(Launched(), 2.0f, 1e-4f);
}

TEST_F(SpringBoardTest, BoardWithoutTravelLaunchesAtOnce) {
    auto& board = Get<SpringBoard>("FlatPlate");
    const Engine::Vector3 start = board.GetTransform().GetLocalPosition();
    board.Spring(*probe);
    RunSteps(1);
    EXPECT_FALSE(board.IsStarted());
    EXPECT_EQ(board.GetTransform().GetLocalPosition(), start);
    // Without travel there is no launch direction: the body is let go untouched.
    EXPECT_NEAR(Launched(), 0.0f, 1e-6f);
    EXPECT_TRUE(std::isfinite(probe->GetVelocity().y));
}

TEST_F(SpringBoardTest, BallLandingOnThePlateIsCarriedUpAndLaunched) {
    auto& board = Get<SpringBoard>("LandingPlate");
    auto& ball = Get<Engine::Rigidbody>("Ball");
    bool launched = false;
    for (int step = 0; step < 150 && !launched; ++step) {
        const bool wasStarted = board.IsStarted();
        RunSteps(1);
        if (wasStarted && !board.IsStarted()) {
            launched = true;
            EXPECT_FLOAT_EQ(PlateHeight("LandingPlate"), 1.0f);
            EXPECT_GT(ball.GetVelocity().y, 0.5f);
        }
    }
    EXPECT_TRUE(launched);
}

}  // namespace
}  // namespace Orbvale::Testing
