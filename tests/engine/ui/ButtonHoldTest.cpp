#include "WidgetTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"

#include <gmock/gmock.h>

#include <functional>

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;
using Words = std::vector<std::string>;

// "Brake" sits in the middle of a 1000 x 2000 canvas inside the "Controls" panel; it answers
// Space and the controller's "a" and says "down", "up" and "click".
class ButtonHoldTest : public WidgetTest {
protected:
    ButtonHoldTest() { Load("Hold"); }

    static constexpr Vector2 OnButton{500, 1000};
    static constexpr Vector2 OffButton{100, 100};
};

TEST_F(ButtonHoldTest, PointerHoldsUntilReleasedAnywhere) {
    Input().Pointer(OnButton, PointerAction::Press);
    EXPECT_THAT(Heard(), ElementsAre("down"));
    EXPECT_TRUE(Find<Button>("Brake").IsHeld());
    // Sliding off keeps it held; letting go off the button releases it without a click.
    Input().Pointer(OffButton, PointerAction::Move);
    runtime.RunFrame(0.02);
    EXPECT_THAT(Heard(), ElementsAre());
    Input().Pointer(OffButton, PointerAction::Release);
    EXPECT_THAT(Heard(), ElementsAre("up"));

    Click(OnButton);
    EXPECT_THAT(Heard(), ElementsAre("down", "up", "click"));
    // A press that misses the button holds nothing.
    Click(OffButton);
    EXPECT_THAT(Heard(), ElementsAre());
}

TEST_F(ButtonHoldTest, ShortcutsHoldUntilTheirRelease) {
    Input().Key("Space");
    EXPECT_THAT(Heard(), ElementsAre("down", "click"));
    runtime.RunFrame(0.02);
    Input().KeyUp("Space");
    EXPECT_THAT(Heard(), ElementsAre("up"));

    // The button stays down while any of the pointer, the key and the controller button holds
    // it; other keys' releases do nothing.
    Input().Pointer(OnButton, PointerAction::Press);
    Input().ControllerButton("a");
    Input().Key("Space");
    EXPECT_THAT(Heard(), ElementsAre("down", "click", "click"));
    Input().KeyUp("Return");
    Input().ControllerButtonUp("start");
    Input().Pointer(OffButton, PointerAction::Release);
    Input().KeyUp("Space");
    EXPECT_THAT(Heard(), ElementsAre());
    Input().ControllerButtonUp("a");
    EXPECT_THAT(Heard(), ElementsAre("up"));
    EXPECT_FALSE(Find<Button>("Brake").IsHeld());
}

TEST_F(ButtonHoldTest, HeldButtonThatCannotBeUsedAnyMoreIsReleased) {
    struct Case {
        const char* what;
        std::function<void()> takeAway;
    };
    const Case cases[] = {
        {"its panel is hidden", [this] { Find<Panel>("Controls").visible = false; }},
        {"it is made non-interactable", [this] { Find<Button>("Brake").interactable = false; }},
        {"its object is deactivated",
         [this] { Find<Button>("Brake").GetGameObject().SetActive(false); }},
    };
    for (const Case& c : cases) {
        Load("Hold");
        Input().Pointer(OnButton, PointerAction::Press);
        Input().Key("Space");
        Heard();
        c.takeAway();
        runtime.RunFrame(0.02);
        EXPECT_THAT(Heard(), ElementsAre("up")) << c.what;
        // The late releases find nothing more to end.
        Input().Pointer(OnButton, PointerAction::Release);
        Input().KeyUp("Space");
        EXPECT_THAT(Heard(), ElementsAre()) << c.what;
    }
}

}  // namespace
}  // namespace Engine::Testing
