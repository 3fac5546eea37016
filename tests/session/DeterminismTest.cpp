#include "ball/AdminVerifyControls.h"
#include "engine/core/Scene.h"
#include "engine/support/TemporaryFolder.h"
#include "game_support/LevelSceneTest.h"
#include "run/SharedGameData.h"
#include "session/SessionManager.h"
#include "session/SessionPlayStage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>

namespace Orbvale::Testing {
namespace {

namespace sd = Com::Quarnel::SharedData;

// The shipped content with one more level: the first level, its tutorial included, with a
// free box on the slope just ahead of the ball, sliding down slowly enough for the ball to
// catch it: where they meet depends on when the box started.
const std::filesystem::path& ContentWithFreeBodyAhead() {
    static const Engine::Testing::TemporaryFolder folder;
    static const bool made = [] {
        for (const auto& entry : std::filesystem::directory_iterator(ContentFolder())) {
            if (entry.path().filename() != "scenes") {
                std::filesystem::create_symlink(entry.path(), folder / entry.path().filename());
            }
        }
        std::filesystem::create_directories(folder / "scenes");
        nlohmann::json level =
            nlohmann::json::parse(std::ifstream(ContentFolder() / "scenes" / "Level1.json"));
        level["objects"].push_back(nlohmann::json::parse(R"({
            "name": "FreeBody", "position": [0, 45.6, 4.5], "rotation": [23, 0, 0],
            "components": [
                {"type": "BoxCollider", "size": [0.8, 0.8, 0.8], "material": {"friction": 0.63}},
                {"type": "Rigidbody", "mass": 0.5}]})"));
        std::ofstream(folder / "scenes" / "FreeBodyAhead.json") << level.dump();
        return true;
    }();
    (void)made;
    return folder.Path();
}

// The played run and its replay step side by side: whatever the tutorial, the countdown and
// the frame time, the box starts to move with the run's first step in both.
class DeterminismTest : public LevelSceneTest {
protected:
    DeterminismTest() : LevelSceneTest(ContentWithFreeBodyAhead()) {}
};

TEST_F(DeterminismTest, AFreeBodyAheadOfTheBallMovesWithTheRunInPlayAndReplayAlike) {
    constexpr double PlayFrame = 1.0 / 60.0;
    constexpr double ReplayFrame = 1.0 / 144.0;
    Load("FreeBodyAhead");
    const Engine::Vector3 boxAtLoad =
        runtime.GetActiveScene().FindObject("FreeBody")->GetTransform().GetPosition();
    // Six seconds of tutorial, one of pause, three of countdown: the box has not moved.
    RunUntil(IsOn, 12.0, PlayFrame);
    EXPECT_EQ(runtime.GetActiveScene().FindObject("FreeBody")->GetTransform().GetPosition(),
              boxAtLoad);
    RunSeconds(5.0, PlayFrame);
    auto* stage = dynamic_cast<SessionPlayStage*>(Session().GetSession());
    ASSERT_NE(stage, nullptr);
    const sd::TrackSession run = stage->GetTrackSession();
    ASSERT_GT(run.FrameCount(), 200);

    SharedGameData::Instance().Mode = GameMode::AdminVerifyStage;
    SharedGameData::Instance().SuppliedRun = std::make_shared<const sd::TrackSession>(run);
    Load("FreeBodyAhead");
    auto check = [&] { return runtime.GetActiveScene().FindObjectOfType<AdminVerifyControls>(); };
    RunUntil([&] { return !IsOn() && check()->GetFrameIndex() > 0; }, 20.0, ReplayFrame);
    EXPECT_EQ(check()->GetFirstDeviatingFrame(), std::nullopt)
        << "off the path by " << check()->GetMaxDeviation();
    EXPECT_GE(check()->GetFrameIndex(), run.FrameCount());
}

}  // namespace
}  // namespace Orbvale::Testing
