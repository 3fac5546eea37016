#include "ball/BallController.h"
#include "engine/core/Scene.h"
#include "game_support/LevelSceneTest.h"
#include "run/SharedGameData.h"
#include "session/SessionManager.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace Orbvale::Testing {
namespace {

namespace sd = Com::Quarnel::SharedData;

class ReplayTest : public LevelSceneTest {
protected:
    // Replays `run` at the frame time and returns the largest distance between the replayed
    // and the recorded ball over all recorded steps, sampled at the end of every frame.
    float Replay(const sd::TrackSession& run, double frameTime) {
        Load("Level3");
        float worst = 0;
        std::int32_t checked = 0;
        std::int64_t onStep = -1;
        for (double t = 0; t < ShippedRunLimitSeconds && GameRun::State != GameState::GameFinish;
             t += frameTime) {
            runtime.RunFrame(frameTime);
            if (GameRun::State != GameState::GameOn) continue;
            if (onStep < 0) onStep = runtime.GetTime().GetFixedStepCount();
            // Frame k of the recording is where the ball was before live step k + 1 moved it,
            // that is after k live steps.
            const auto step =
                static_cast<std::int32_t>(runtime.GetTime().GetFixedStepCount() - onStep);
            if (const auto* frame = run.Frames.Find(step)) {
                const auto at = Session().GetBall()->GetTransform().GetPosition();
                worst = std::max(worst, glm::distance(at, {frame->PositionX, frame->PositionY,
                                                           frame->PositionZ}));
                ++checked;
            }
        }
        EXPECT_GT(checked, 100);
        EXPECT_EQ(GameRun::State, GameState::GameFinish);
        return worst;
    }
};

TEST_F(ReplayTest, ARecordedRunReplaysWithinTheThresholdAtEveryFrameRate) {
    const sd::TrackSession run = PlayShippedRun("Level3");
    ASSERT_EQ(GameRun::State, GameState::GameFinish);
    SharedGameData::Instance().Mode = GameMode::ViewLocalStage;
    SharedGameData::Instance().SuppliedRun = std::make_shared<const sd::TrackSession>(run);
    for (const double frameTime : {0.02, 1.0 / 60.0, 1.0 / 144.0, 0.02}) {
        EXPECT_LT(Replay(run, frameTime), 0.01f) << "frame time " << frameTime;
    }
}

}  // namespace
}  // namespace Orbvale::Testing
