#include "WindowTestSupport.h"
#include "engine/core/Scene.h"
#include "engine/platform/window/ScriptedPress.h"
#include "engine/ui/Button.h"

#include <map>
#include <stdexcept>
#include <string>

namespace Engine::Testing {
namespace {

// Counts the clicks of every button of the Buttons scene by object name.
class ButtonsTest : public WindowTest {
protected:
    ButtonsTest() {
        Load("Buttons");
        for (Button* button : runtime.GetActiveScene().FindObjectsOfType<Button>(true)) {
            const std::string name = button->GetGameObject().GetName();
            clicks[name] = 0;
            subscriptions.push_back(button->Clicked.Subscribe([this, name] { ++clicks[name]; }));
        }
    }

    std::map<std::string, int> clicks;
    std::vector<Subscription> subscriptions;
};

// The canvas matches the window, so a widget at canvas (x, y) is at pixel (x, 720 − y).
TEST_F(ButtonsTest, ClicksReachTheButtonUnderThePointerAndNotAHiddenOne) {
    struct Case {
        int x;
        int y;
        const char* clicked;  // null: nothing
    };
    const Case cases[] = {
        {250, 545, "Play"},  {110, 610, "Play"}, {850, 545, "Quit"},
        {850, 295, nullptr},  // the hidden panel's button is neither hit nor covering
        {550, 545, nullptr},  // between the buttons
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "click at " << c.x << ", " << c.y);
        for (auto& [name, count] : clicks) count = 0;
        PushClick(c.x, c.y);
        RunFrames(1);
        for (const auto& [name, count] : clicks)
            EXPECT_EQ(count, c.clicked && name == c.clicked ? 1 : 0) << name;
    }
}

TEST_F(ButtonsTest, ShortcutsPressTheirButtonUnlessItIsHidden) {
    PushKey(SDL_SCANCODE_SPACE);
    PushControllerButton(SDL_CONTROLLER_BUTTON_A);
    PushKey(SDL_SCANCODE_RETURN);  // Secret's shortcut, but its panel is hidden
    RunFrames(1);
    EXPECT_EQ(clicks["Play"], 2);
    EXPECT_EQ(clicks["Secret"], 0);
    EXPECT_EQ(clicks["Quit"], 0);
}

TEST_F(ButtonsTest, ShownWidgetsAreDrawnWhereTheyAreLaidOut) {
    const Picture picture = Screenshot(2);
    ASSERT_EQ(picture.width, Width);
    ASSERT_EQ(picture.height, Height);
    const glm::ivec3 play = picture.At(120, 480);
    EXPECT_GT(play.g, 150);
    EXPECT_LT(play.r, 80);
    const glm::ivec3 quit = picture.At(720, 480);
    EXPECT_GT(quit.r, 150);
    EXPECT_LT(quit.g, 80);
    // The hidden button leaves the sky behind it.
    const glm::ivec3 secret = picture.At(850, 295);
    EXPECT_GT(secret.r, 120);
    EXPECT_GT(secret.g, 120);
    // The labels are text: light pixels on the green button, and a light title.
    EXPECT_GT(picture.At(250, 545).r + picture.At(240, 545).r + picture.At(260, 545).r, 300);
}

// A scripted run presses as the player would: the tap lands on the middle of the named widget
// and the key presses the button it is the shortcut of, each in its own frame.
TEST_F(ButtonsTest, ScriptedPressesTapWidgetsAndPressKeysAtTheirFrames) {
    GameWindowRun run;
    run.frameTimeSeconds = 1.0 / 60.0;
    run.script = [](int frame) {
        FrameScript script;
        if (frame == 1) script.presses = {{ScriptedPress::Kind::Tap, "Quit"}};
        if (frame == 2) script.presses = {{ScriptedPress::Kind::Key, "space"}};
        return script;
    };
    run.frames = 1;
    ASSERT_EQ(window->Run(run), 0);
    EXPECT_EQ(clicks["Quit"], 0) << "the tap comes after one frame";
    run.frames = 3;
    ASSERT_EQ(window->Run(run), 0);
    EXPECT_EQ(clicks["Quit"], 1);
    EXPECT_EQ(clicks["Play"], 1) << "Space is Play's shortcut";
    EXPECT_EQ(clicks["Secret"], 0);
}

TEST_F(ButtonsTest, AScriptedTapOnAWidgetThatIsNotShownFailsTheRun) {
    GameWindowRun run;
    run.frameTimeSeconds = 1.0 / 60.0;
    run.frames = 2;
    const auto tapAt = [](int at, const char* name) {
        return [at, name](int frame) {
            FrameScript script;
            if (frame == at) script.presses = {{ScriptedPress::Kind::Tap, name}};
            return script;
        };
    };
    run.script = tapAt(0, "Secret");
    EXPECT_EQ(window->Run(run), 1) << "its panel is hidden";
    run.script = tapAt(1, "Nowhere");
    EXPECT_EQ(window->Run(run), 1);
    for (const auto& [name, count] : clicks) EXPECT_EQ(count, 0) << name;
}

TEST(WindowSize, ReadsWidthByHeightWithinTheLimits) {
    EXPECT_EQ(ParseWindowSize("540x960"), glm::ivec2(540, 960));
    EXPECT_EQ(ParseWindowSize("1280X720"), glm::ivec2(1280, 720));
    EXPECT_EQ(ParseWindowSize("100x8192"), glm::ivec2(100, 8192));
    for (const char* bad :
         {"", "540", "540x", "x960", "540x960x2", "540 x 960", " 540x960", "+540x960", "-540x960",
          "540.5x960", "99x960", "540x8193", "99999999999x960", "axb"})
        EXPECT_THROW(ParseWindowSize(bad), std::invalid_argument) << bad;
}

}  // namespace
}  // namespace Engine::Testing
