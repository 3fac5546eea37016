// The game in a window, started as a player starts it, on a virtual display: each screen it
// reaches must come out as a real picture, not a blank or single-colour frame.
#include "engine/support/ChildProcess.h"
#include "engine/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace Orbvale::Testing {
namespace {

struct Screen {
    const char* name;
    std::vector<std::string> arguments;
    // A stored run under tests/runs that plays the level, or none.
    const char* tiltRun = nullptr;
};

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

// Level1 shows its tutorial and countdown for about 10 s (500 frames) before its stored run
// starts; the run reaches the finish area 31 s later, the ball stays its three seconds there,
// and the success panel follows the goal message after another three.
std::vector<Screen> Screens() {
    return {
        {"LevelList", {"--scene", "PlayLevels", "--frames", "90"}},
        {"RunInProgress", {"--scene", "Level1", "--frames", "750"}, "Level1.tilt"},
        {"SuccessPanel", {"--scene", "Level1", "--frames", "2550"}, "Level1.tilt"},
    };
}

class ScreenshotTest : public ::testing::TestWithParam<Screen> {};

TEST_P(ScreenshotTest, IsARealPicture) {
    Engine::Testing::TemporaryFolder folder;
    const std::filesystem::path picture = folder / (std::string(GetParam().name) + ".png");
    std::vector<std::string> arguments = {ORBVALE_GAME_EXECUTABLE, "--data-dir",
                                          folder.Path().string(), "--screenshot", picture.string()};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    if (GetParam().tiltRun) {
        arguments.push_back("--tilt");
        arguments.push_back(
            (std::filesystem::path(ORBVALE_RUNS_DIR) / GetParam().tiltRun).string());
    }

    const Engine::Testing::ChildExit exit = Engine::Testing::RunInChild([&] {
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        // Mesa unloads its driver when the game's window closes, and LeakSanitizer would then
        // report the driver's remaining memory as leaks of an unknown module. The window tests
        // check leaks with the driver held loaded; this test checks pictures.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        execv(argv[0], argv.data());
        _exit(127);
    });
    ASSERT_FALSE(exit.killedBySignal) << "signal " << exit.code;
    ASSERT_EQ(exit.code, 0);

    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load(picture.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << picture << " is no PNG";
    const std::vector<std::uint8_t> rgb(pixels, pixels + width * height * 3);
    stbi_image_free(pixels);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);

    // A drawn scene with text shades into hundreds of colours, and no colour fills nearly all
    // of it (a menu's background may fill half); a failed frame is one clear colour or a few.
    std::vector<std::uint32_t> colours;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
        colours.push_back(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    std::sort(colours.begin(), colours.end());
    std::size_t distinct = 0;
    std::size_t mostCommon = 0;
    for (std::size_t start = 0, end = 0; start < colours.size(); start = end, ++distinct) {
        while (end < colours.size() && colours[end] == colours[start]) ++end;
        mostCommon = std::max(mostCommon, end - start);
    }
    EXPECT_GT(distinct, 500u);
    EXPECT_LT(mostCommon, colours.size() * 9 / 10) << "one colour covers nearly all of it";

    // ORBVALE_KEEP_SCREENSHOTS=DIR keeps the pictures for a look, as CI artefacts.
    if (const char* keep = std::getenv("ORBVALE_KEEP_SCREENSHOTS"))
        std::filesystem::copy_file(picture, std::filesystem::path(keep) / picture.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
}

INSTANTIATE_TEST_SUITE_P(Game, ScreenshotTest, ::testing::ValuesIn(Screens()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Orbvale::Testing
