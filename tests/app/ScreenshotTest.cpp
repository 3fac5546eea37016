// The game in a window, started as a player starts it, on a virtual display: each screen it
// reaches must come out as a real picture, not a blank or single-colour frame.
#include "engine/support/ChildProcess.h"
#include "engine/support/TemporaryFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace Orbvale::Testing {
namespace {

// A pixel of the picture that must show a colour (each channel within 40 of it): what tells
// the screen asked for from any other picture.
struct Probe {
    int x = 0;
    int y = 0;
    int r = 0;
    int g = 0;
    int b = 0;
};

// Where the ball must show: a disc of the picture that its shell and band cover, seen neither
// hidden behind something nor drowned in white (the glow of sparks piled up over it).
struct BallArea {
    int x = 0;
    int y = 0;
    int radius = 0;
};

struct Screen {
    const char* name;
    std::vector<std::string> arguments;
    // A stored run under tests/runs that plays the level, or none.
    const char* tiltRun = nullptr;
    // The window's size (--window-size, else the default).
    int width = 1280;
    int height = 720;
    std::optional<Probe> probe;
    std::optional<BallArea> ball;
};

struct Size {
    int width;
    int height;
};

Screen Make(const char* name, std::vector<std::string> arguments, const char* tiltRun = nullptr,
            Size size = {1280, 720}, std::optional<Probe> probe = std::nullopt,
            std::optional<BallArea> ball = std::nullopt) {
    return {name, std::move(arguments), tiltRun, size.width, size.height, probe, ball};
}

// The ball's own colours: its off-white shell, lit or in shade, and its orange band.
bool IsShell(int r, int g, int b) {
    return r > 150 && g > 150 && b > 140 && std::abs(r - g) < 30;
}

bool IsBand(int r, int g, int b) {
    return r > 170 && g > 60 && g < 170 && b < 100;
}

bool IsGlareWhite(int r, int g, int b) {
    return r >= 253 && g >= 253 && b >= 253;
}

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

// Level1 shows its tutorial and countdown for about 10 s (500 frames) before its stored run
// starts; the run reaches the finish area 31 s later, the ball stays its three seconds there,
// and the success panel follows the goal message after another three. The pause menu is opened
// mid-run, by a tap on the HUD's pause button and by Escape (its shortcut), and photographed
// 20 frames later; the probe is a pixel of its orange Resume button, beside the label. Level1
// is 15 s into its tube at frame 1250, the camera inside the tube behind the ball. Level8's run
// brakes hard into its finish area; its success panel shows at frame 3317, the camera looking
// down on the ball, which sits in the middle of the screen beside the panel.
std::vector<Screen> Screens() {
    constexpr Probe ResumeButton{490, 290, 255, 140, 41};
    constexpr Probe ResumeButtonUpright{160, 425, 255, 140, 41};
    return {
        Make("LevelList", {"--scene", "PlayLevels", "--frames", "90"}),
        Make("RunInProgress", {"--scene", "Level1", "--frames", "750"}, "Level1.tilt"),
        // A small window: the run draws some 2,500 frames in software before the panel shows.
        Make("SuccessPanel", {"--scene", "Level1", "--frames", "2550", "--window-size", "640x360"},
             "Level1.tilt", {640, 360}),
        Make("PauseMenu", {"--scene", "Level1", "--frames", "720", "--tap", "PauseButton@700"},
             "Level1.tilt", {1280, 720}, ResumeButton),
        Make("PauseMenuUpright",
             {"--scene", "Level1", "--frames", "720", "--press-key", "Escape@700", "--window-size",
              "540x960"},
             "Level1.tilt", {540, 960}, ResumeButtonUpright),
        Make("InsideATube", {"--scene", "Level1", "--frames", "1250"}, "Level1.tilt", {1280, 720},
             std::nullopt, BallArea{640, 555, 30}),
        Make("SuccessPanelAfterBraking", {"--scene", "Level8", "--frames", "3317"}, "Level8.tilt",
             {1280, 720}, std::nullopt, BallArea{640, 362, 26}),
        Make("LevelListUpright",
             {"--scene", "PlayLevels", "--frames", "90", "--window-size", "1080x1920"}, nullptr,
             {1080, 1920}),
    };
}

// Starts the game with these arguments (the executable first) and waits for it to end; with
// `errors`, what it writes to its standard error lands in that file.
Engine::Testing::ChildExit RunGame(std::vector<std::string> arguments,
                                   const std::filesystem::path* errors = nullptr) {
    return Engine::Testing::RunInChild([&] {
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (errors) {
            const int file = open(errors->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (file < 0 || dup2(file, STDERR_FILENO) < 0) _exit(126);
            close(file);
        }
        // Mesa unloads its driver when the game's window closes, and LeakSanitizer would then
        // report the driver's remaining memory as leaks of an unknown module. The window tests
        // check leaks with the driver held loaded; this test checks pictures.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        execv(argv[0], argv.data());
        _exit(127);
    });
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

    const Engine::Testing::ChildExit exit = RunGame(arguments);
    ASSERT_FALSE(exit.killedBySignal) << "signal " << exit.code;
    ASSERT_EQ(exit.code, 0);

    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load(picture.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << picture << " is no PNG";
    const std::vector<std::uint8_t> rgb(pixels, pixels + width * height * 3);
    stbi_image_free(pixels);
    ASSERT_EQ(width, GetParam().width);
    ASSERT_EQ(height, GetParam().height);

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
    if (const std::optional<Probe>& probe = GetParam().probe) {
        const std::size_t at = (static_cast<std::size_t>(probe->y) * width + probe->x) * 3;
        const int seen[] = {rgb.at(at), rgb.at(at + 1), rgb.at(at + 2)};
        const int wanted[] = {probe->r, probe->g, probe->b};
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(seen[channel], wanted[channel], 40)
                << "pixel " << probe->x << ", " << probe->y << " channel " << channel;
    }

    if (const std::optional<BallArea>& ball = GetParam().ball) {
        int inside = 0;
        int shell = 0;
        int band = 0;
        int glare = 0;
        for (int y = ball->y - ball->radius; y <= ball->y + ball->radius; ++y)
            for (int x = ball->x - ball->radius; x <= ball->x + ball->radius; ++x) {
                if ((x - ball->x) * (x - ball->x) + (y - ball->y) * (y - ball->y) >
                    ball->radius * ball->radius)
                    continue;
                const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
                const int r = rgb.at(at), g = rgb.at(at + 1), b = rgb.at(at + 2);
                ++inside;
                shell += IsShell(r, g, b);
                band += IsBand(r, g, b);
                glare += IsGlareWhite(r, g, b);
            }
        // A lit shell may reach white; a blot of glow is white all over and hides the band.
        EXPECT_GT(shell + band, inside * 6 / 10) << "the ball is hidden";
        EXPECT_GT(band, inside / 40) << "the ball's band is not to be seen";
        EXPECT_LT(glare, inside * 6 / 10) << "the ball is drowned in white";
    }

    // ORBVALE_KEEP_SCREENSHOTS=DIR keeps the pictures for a look, as CI artefacts.
    if (const char* keep = std::getenv("ORBVALE_KEEP_SCREENSHOTS"))
        std::filesystem::copy_file(picture, std::filesystem::path(keep) / picture.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
}

INSTANTIATE_TEST_SUITE_P(Game, ScreenshotTest, ::testing::ValuesIn(Screens()),
                         [](const auto& info) { return std::string(info.param.name); });

// A window size or a scripted press that cannot be had ends the game at once, saying why.
TEST(WindowOptions, UnusableValuesAreRefusedWithTheReason) {
    struct Case {
        std::vector<std::string> arguments;
        const char* reason;
    };
    const Case cases[] = {
        {{"--window-size", "540"}, "--window-size: expected WIDTHxHEIGHT in pixels"},
        {{"--window-size", "540x960x2"}, "--window-size: expected WIDTHxHEIGHT in pixels"},
        {{"--window-size", "50x960"}, "the width 50 is not within 100 to 8192 pixels"},
        {{"--window-size", "540x9000"}, "the height 9000 is not within 100 to 8192 pixels"},
        {{"--tap", "@3"}, "--tap: expected WIDGET or WIDGET@FRAME"},
        {{"--tap", "PauseButton@soon"}, "the frame \"soon\" is no whole number"},
        {{"--press-key", "Escape@-3"}, "the frame \"-3\" is no whole number"},
        {{"--press-key", "NoSuchKey@5"}, "no key is named \"NoSuchKey\""},
        {{"--type", "username"}, "--type: expected WIDGET=TEXT or WIDGET=TEXT@FRAME"},
        {{"--tap", "PauseButton@100", "--frames", "50"},
         "--tap PauseButton@100 comes after the last of the run's 50 frames"},
        {{"--tap", "NoSuchWidget@2", "--frames", "5"},
         "frame 2: --tap NoSuchWidget@2: no widget named \"NoSuchWidget\" that a tap reaches in "
         "the scene Main"},
    };
    for (const Case& c : cases) {
        Engine::Testing::TemporaryFolder folder;
        std::vector<std::string> arguments = {ORBVALE_GAME_EXECUTABLE,
                                              "--data-dir",
                                              folder.Path().string(),
                                              "--scene",
                                              "Main",
                                              "--screenshot",
                                              (folder / "picture.png").string()};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments.at(1));
        const std::filesystem::path errors = folder / "errors.txt";
        const Engine::Testing::ChildExit exit = RunGame(arguments, &errors);
        EXPECT_FALSE(exit.killedBySignal) << "signal " << exit.code;
        EXPECT_NE(exit.code, 0);
        std::ifstream in(errors);
        const std::string said{std::istreambuf_iterator<char>(in), {}};
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        EXPECT_FALSE(std::filesystem::exists(folder / "picture.png"));
    }
}

}  // namespace
}  // namespace Orbvale::Testing
