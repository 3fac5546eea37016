/*
 * Runs the headless driver inside the test process and checks its exit code and JSON result: a
 * tilt run is recorded, replayed and verified, a changed recording is rejected and bad input is
 * refused. A test edits the fixture's options between calls to Run, so a file set for one run must
 * be reset before a run that should not use it. Exit code 0 covers a finished run, a failed run
 * and a passed verification; 3 is a failed verification and 1 is refused input.
 */
#include "app/HeadlessRun.h"
#include "engine/platform/Device.h"
#include "engine/support/TemporaryFolder.h"
#include "game_support/LevelSceneTest.h"
#include "run/SharedGameData.h"
#include "run/records/TrackSession.h"
#include "toolbox/compression/Compression.h"
#include "toolbox/serialization/Serialization.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace Orbvale::Testing {
namespace {

namespace pt = Com::Quarnel::PackrelToolbox;
namespace sd = Com::Quarnel::SharedData;

class DriverTest : public ::testing::Test {
protected:
    DriverTest() {
        // The data folder is this test's own temporary folder, so stored data does not pass from
        // one test to the next.
        Engine::Device::SetDataFolder(folder.Path());
        options.scene = "Level3";
        options.contentDir = Testing::ContentFolder();
        options.timeoutSeconds = ShippedRunLimitSeconds;
    }
    ~DriverTest() override {
        // SharedGameData outlives the fixture, so the mode and the supplied run are put back here;
        // otherwise the next test in this process would start with the last replay's state.
        SharedGameData::Instance().Mode = GameMode::SinglePlayer;
        SharedGameData::Instance().SuppliedRun = nullptr;
    }

    // Runs the driver and returns its JSON line (null when it printed none).
    nlohmann::json Run(int expectedExit) {
        testing::internal::CaptureStdout();
        const int exit = RunHeadless(options);
        const std::string out = testing::internal::GetCapturedStdout();
        // A non-fatal check, so the JSON is still parsed and returned after a wrong exit code; the
        // captured output is shown with the failure.
        EXPECT_EQ(exit, expectedExit) << out;
        // Log lines may share the output; the result is the one JSON line.
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && line.front() == '{') return nlohmann::json::parse(line);
        // A default-constructed json is null, which the refused-input test relies on to tell that
        // no result was printed.
        return nlohmann::json();
    }

    std::filesystem::path Shipped(const char* name) {
        return std::filesystem::path(ORBVALE_RUNS_DIR) / name;
    }

    Engine::Testing::TemporaryFolder folder;
    HeadlessOptions options;
};

TEST_F(DriverTest, ARecordedRunReplaysAndVerifies) {
    options.tiltFile = Shipped("Level3.tilt");
    options.recordFile = folder / "run.bin";
    const nlohmann::json played = Run(0);
    EXPECT_EQ(played["result"], "finish");
    EXPECT_GT(played["steps"].get<int>(), 500);

    // The replay options start as a copy, so the scene, content folder and time limit match the
    // recorded run; only the files and the frame time differ.
    HeadlessOptions replay = options;
    replay.tiltFile.reset();
    replay.recordFile.reset();
    replay.replayFile = folder / "run.bin";
    replay.frameTime = 1.0 / 60.0;
    std::swap(options, replay);
    const nlohmann::json replayed = Run(0);
    EXPECT_EQ(replayed["result"], "finish");
    EXPECT_LT(replayed["maxDeviation"].get<float>(), 0.01f);
    // The end position must be equal, not merely close, although the deviation along the way may
    // reach just under 0.01.
    EXPECT_EQ(replayed["position"], played["position"]);

    // The frame time of 1/60 stays set, so the verification runs with it too.
    options.replayFile.reset();
    options.verifyFile = folder / "run.bin";
    const nlohmann::json verified = Run(0);
    EXPECT_TRUE(verified["verified"].get<bool>());
    EXPECT_TRUE(verified["firstDeviatingStep"].is_null());
}

TEST_F(DriverTest, ATamperedRecordingFailsVerificationAtTheStepItWasChanged) {
    options.tiltFile = Shipped("Level3.tilt");
    options.recordFile = folder / "run.bin";
    Run(0);
    std::ifstream in(folder / "run.bin", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    // The file holds a compressed serialised session: it is decompressed and then deserialised
    // here, and written back in the reverse order below.
    auto run = pt::Serialization::Deserialize<sd::TrackSession>(pt::Compression::Decompress(bytes));
    // A little more steering than was recorded, from step 200 on.
    for (std::int32_t id = 200; id < run.FrameCount(); ++id) run.Frames.Find(id)->XAxisPressure = 1;
    const auto tampered = pt::Compression::Compress(pt::Serialization::Serialize(run));
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the driver reads it.
    std::ofstream(folder / "tampered.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(tampered.data()),
               static_cast<std::streamsize>(tampered.size()));

    options.tiltFile.reset();
    options.recordFile.reset();
    options.verifyFile = folder / "tampered.bin";
    const nlohmann::json verdict = Run(3);
    EXPECT_FALSE(verdict["verified"].get<bool>());
    // The input changes at step 200 and the check accepts a first deviation from step 201 on,
    // since steering has to move the ball before the path differs.
    EXPECT_GT(verdict["firstDeviatingStep"].get<int>(), 200);
}

TEST_F(DriverTest, AReplayWhoseBallFallsEndsThereAsAFailedReplay) {
    // Level 2 cannot be finished without the brake: left alone, the ball falls.
    options.scene = "Level2";
    options.recordFile = folder / "fall.bin";
    // A fall is a valid outcome of a run, so the driver still exits with 0 and only the result
    // field says "fail".
    const nlohmann::json played = Run(0);
    ASSERT_EQ(played["result"], "fail");

    options.recordFile.reset();
    options.replayFile = folder / "fall.bin";
    options.frameTime = 1.0 / 30.0;
    const nlohmann::json replayed = Run(0);
    EXPECT_EQ(replayed["result"], "fail");
    // The fall must come at exactly the same game time even though the replay uses its own frame
    // time of 1/30.
    EXPECT_EQ(replayed["gameTime"], played["gameTime"]);
}

TEST_F(DriverTest, UnusableInputIsRefusedWithoutARun) {
    std::ofstream(folder / "bad.tilt") << "0.1 0\n0.2 maybe\n";
    std::ofstream(folder / "bad.bin") << "not a recording";
    struct Case {
        const char* what;
        std::optional<std::filesystem::path> tilt, replay;
        double frameTime;
    } cases[] = {{"tilt line", folder / "bad.tilt", {}, 0.02},
                 {"recording", {}, folder / "bad.bin", 0.02},
                 {"frame time", Shipped("Level3.tilt"), {}, 0.01}};
    // Both files are assigned in every round, so an empty optional clears the file of the case
    // before. The last case pairs a shipped tilt run with a frame time of 0.01, leaving the frame
    // time as the reason for the refusal.
    for (const Case& c : cases) {
        options.tiltFile = c.tilt;
        options.replayFile = c.replay;
        options.frameTime = c.frameTime;
        EXPECT_TRUE(Run(1).is_null()) << c.what;
    }
}

// The scene of every level in the shipped catalogue, in play order.
std::vector<std::string> ShippedLevels() {
    // Columns are separated by '|' and the third is the scene: a line "3|Name|Level3" yields
    // "Level3". Further columns are ignored.
    std::ifstream catalogue(ORBVALE_LEVEL_CATALOGUE);
    std::vector<std::string> scenes;
    for (std::string line; std::getline(catalogue, line);) {
        std::istringstream columns(line);
        std::string number, name, scene;
        std::getline(columns, number, '|');
        std::getline(columns, name, '|');
        std::getline(columns, scene, '|');
        scenes.push_back(scene);
    }
    return scenes;
}

// Combines the driver fixture with a scene name as parameter, so TEST_P gets Run and options as
// well as GetParam.
class ShippedLevelTest : public DriverTest, public ::testing::WithParamInterface<std::string> {};

// Each level's stored run finishes in a good run's time, and its recording replays and verifies
// along the same path at every frame time a device may run at.
TEST_P(ShippedLevelTest, StoredRunFinishesAndReplaysAlongTheSamePath) {
    options.scene = GetParam();
    options.timeoutSeconds = 200;
    options.tiltFile = std::filesystem::path(ORBVALE_RUNS_DIR) / (GetParam() + ".tilt");
    options.recordFile = folder / "run.bin";
    const nlohmann::json played = Run(0);
    // Fatal, because the replays below would have no finished recording to compare with.
    ASSERT_EQ(played["result"], "finish");
    EXPECT_GE(played["gameTime"].get<float>(), 30.0f);
    EXPECT_LE(played["gameTime"].get<float>(), 120.0f);

    options.tiltFile.reset();
    options.recordFile.reset();
    // The recording is made once and then replayed and verified at each of five frame times, so a
    // level takes eleven runs of the driver.
    for (const double frameTime : {1.0 / 144.0, 1.0 / 60.0, 0.02, 1.0 / 30.0, 1.0 / 20.0}) {
        options.frameTime = frameTime;
        // The round before left verifyFile set; it is cleared so that this run is a replay and not
        // a verification.
        options.verifyFile.reset();
        options.replayFile = folder / "run.bin";
        const nlohmann::json replayed = Run(0);
        EXPECT_EQ(replayed["result"], "finish") << "frame time " << frameTime;
        EXPECT_LT(replayed["maxDeviation"].get<float>(), 0.01f) << "frame time " << frameTime;
        // Exact equality: the game time may not depend on the frame time, whether 1/144 or 1/20.
        EXPECT_EQ(replayed["gameTime"], played["gameTime"]) << "frame time " << frameTime;

        options.replayFile.reset();
        options.verifyFile = folder / "run.bin";
        const nlohmann::json verified = Run(0);
        EXPECT_TRUE(verified["verified"].get<bool>()) << "frame time " << frameTime;
        // The verifier leaves off what only the view needs; the path must not move by a bit.
        EXPECT_EQ(verified["maxDeviation"].get<float>(), 0.0f) << "frame time " << frameTime;
    }
}

// The scene name becomes the test name's suffix, so scene names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Catalogue, ShippedLevelTest, ::testing::ValuesIn(ShippedLevels()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace Orbvale::Testing
