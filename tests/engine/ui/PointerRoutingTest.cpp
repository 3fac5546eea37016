#include "WidgetTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"

#include <gmock/gmock.h>

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;
using Words = std::vector<std::string>;

// The menu's canvas is 1000 x 2000 units: "Back" covers all of it, "Play" (with an icon and a
// caption on it) sits in the middle, the non-interactable "Locked" above it, the hidden
// "Popup" panel's "Ok" button below it and the inactive "Sleeping" button lower still.
class PointerRoutingTest : public WidgetTest {
protected:
    PointerRoutingTest() { Load("Menu"); }
};

TEST_F(PointerRoutingTest, ClickGoesToTheTopmostWidgetThatTakesIt) {
    struct Case {
        const char* what;
        Vector2 position;
        Words heard;
    };
    const Case cases[] = {
        {"empty space reaches the full-screen button", {100, 100}, {"back"}},
        // The bound handlers run in order with their arguments; a failing one ends only itself.
        {"the button above the background", {320, 920}, {"play", "play again"}},
        {"its icon passes the click to the button", {500, 1000}, {"play", "play again"}},
        {"a non-interactable button takes none and covers what is beneath", {500, 1400}, {}},
        {"a hidden panel takes none and leaves it to what is beneath", {500, 600}, {"back"}},
        {"an inactive button takes none", {500, 300}, {"back"}},
        {"off the canvas", {-10, 100}, {}},
    };
    for (const Case& c : cases) {
        Click(c.position);
        EXPECT_EQ(Heard(), c.heard) << c.what;
    }
}

TEST_F(PointerRoutingTest, ReleaseMustBeOverThePressedWidget) {
    Input().Pointer({500, 1000}, PointerAction::Press);
    Input().Pointer({100, 100}, PointerAction::Release);
    Input().Pointer({100, 100}, PointerAction::Press);
    Input().Pointer({500, 1000}, PointerAction::Release);
    EXPECT_THAT(Heard(), ElementsAre());

    // A panel hidden between press and release takes the click away.
    Find<Panel>("Popup").visible = true;
    Input().Pointer({500, 600}, PointerAction::Press);
    Find<Panel>("Popup").visible = false;
    Input().Pointer({500, 600}, PointerAction::Release);
    EXPECT_THAT(Heard(), ElementsAre());
}

TEST_F(PointerRoutingTest, ShownPanelTakesClicksAndShortcuts) {
    Input().Key("Escape");
    EXPECT_THAT(Heard(), ElementsAre("back"));

    Find<Panel>("Popup").visible = true;
    Click({500, 600});
    EXPECT_THAT(Heard(), ElementsAre("ok"));
    // Both buttons answer Escape; the one drawn on top is pressed.
    Input().Key("Escape");
    EXPECT_THAT(Heard(), ElementsAre("ok"));
}

TEST_F(PointerRoutingTest, ShortcutsPressOnlyInteractableShownButtons) {
    Input().ControllerButton("a");
    EXPECT_THAT(Heard(), ElementsAre("play", "play again"));

    Find<Button>("Play").interactable = false;
    Input().ControllerButton("a");
    Input().Key("a");
    Input().Key("Return");
    EXPECT_THAT(Heard(), ElementsAre());
}

TEST_F(PointerRoutingTest, CodeListenersRunAfterTheBoundHandlers) {
    auto& play = Find<Button>("Play");
    auto subscription = play.Clicked.Subscribe([this] { Find<Recorder>("Recorder").Say("code"); });
    Click({500, 1000});
    EXPECT_THAT(Heard(), ElementsAre("play", "play again", "code"));

    // Pressing from code obeys the interactable flag as a click does.
    play.interactable = false;
    play.Press();
    EXPECT_THAT(Heard(), ElementsAre());
}

}  // namespace
}  // namespace Engine::Testing
