#include "WidgetTestSupport.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <gmock/gmock.h>

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;

// A settings screen on a 1000 x 2000 canvas: the "Sound" toggle, the "Volume" slider 0..2
// across x 100..900 at y 100..200, and in the top half the "List" scroll view of five rows
// 400 tall (Row0 at the top) with its scroll bar "Bar" at x 950..1000, y 300..900.
class ValueWidgetsTest : public WidgetTest {
protected:
    ValueWidgetsTest() { Load("Settings"); }
};

TEST_F(ValueWidgetsTest, ToggleClickFlipsItAndRunsItsHandlers) {
    auto& toggle = Find<Toggle>("Sound");
    std::vector<bool> seen;
    auto listening = toggle.ValueChanged.Subscribe([&](bool on) { seen.push_back(on); });
    ASSERT_TRUE(toggle.GetIsOn());

    Click({100, 750});
    Click({100, 750});
    EXPECT_THAT(seen, ElementsAre(false, true));
    EXPECT_THAT(Heard(), ElementsAre("sound", "sound"));

    toggle.SetIsOn(true);  // unchanged
    toggle.SetIsOnWithoutNotify(false);
    toggle.interactable = false;
    Click({100, 750});
    EXPECT_FALSE(toggle.GetIsOn());
    EXPECT_THAT(Heard(), ElementsAre());
}

TEST_F(ValueWidgetsTest, SliderFollowsThePointerWithinItsRange) {
    auto& slider = Find<Slider>("Volume");
    EXPECT_FLOAT_EQ(slider.GetValue(), 2.0f) << "the scene's value is clamped into the range";
    std::vector<float> seen;
    auto listening = slider.ValueChanged.Subscribe([&](float value) { seen.push_back(value); });

    Input().Pointer({300, 150}, PointerAction::Press);
    Input().Pointer({700, 150}, PointerAction::Move);
    Input().Pointer({700, 150}, PointerAction::Move);   // no change, no handler
    Input().Pointer({2000, 900}, PointerAction::Move);  // dragged far past its end
    Input().Pointer({2000, 900}, PointerAction::Release);
    EXPECT_THAT(seen, ElementsAre(0.5f, 1.5f, 2.0f));
    EXPECT_THAT(Heard(), ElementsAre("volume", "volume", "volume"));

    slider.SetValueWithoutNotify(-1.0f);
    EXPECT_FLOAT_EQ(slider.GetValue(), 0.0f);
    EXPECT_THROW(slider.SetValue(std::nanf("")), std::invalid_argument);
    EXPECT_THROW(slider.SetRange(1.0f, 0.0f), std::invalid_argument);
    slider.SetRange(0.5f, 1.0f);
    EXPECT_FLOAT_EQ(slider.GetValue(), 0.5f);
}

TEST_F(ValueWidgetsTest, ScrollBarMovesTheListAndHiddenRowsTakeNoClicks) {
    auto& view = Find<ScrollView>("List");
    auto& bar = Find<Scrollbar>("Bar");
    EXPECT_FLOAT_EQ(bar.GetValue(), 1.0f) << "lists open at the top";
    EXPECT_FLOAT_EQ(bar.GetSize(), 0.5f) << "the view shows half of the 2000 tall content";

    Click({500, 1900});
    // Row2 spans y 800..1200, but below y 1000 it lies outside the view.
    Click({500, 1100});
    Click({500, 900});
    EXPECT_THAT(Heard(), ElementsAre("row0", "row2"));

    // Pressing the bar's track at its middle centres the handle there.
    Click({975, 600});
    EXPECT_FLOAT_EQ(view.GetVerticalNormalizedPosition(), 0.5f);
    EXPECT_THAT(Heard(), ElementsAre("scrolled"));
    bar.SetValue(0.0f);
    Click({500, 1100});
    EXPECT_THAT(Heard(), ElementsAre("scrolled", "row4"));
}

TEST_F(ValueWidgetsTest, DraggingTheListScrollsItInsteadOfClicking) {
    auto& view = Find<ScrollView>("List");
    Input().Pointer({500, 1100}, PointerAction::Press);
    Input().Pointer({500, 1105}, PointerAction::Move);  // within the threshold: still a press
    Input().Pointer({500, 1400}, PointerAction::Move);
    Input().Pointer({500, 1400}, PointerAction::Release);
    EXPECT_NEAR(view.GetVerticalNormalizedPosition(), 0.7f, 1e-5f);
    EXPECT_NEAR(Find<Scrollbar>("Bar").GetValue(), 0.7f, 1e-5f);
    EXPECT_THAT(Heard(), ElementsAre("scrolled")) << "the press on Row2 became a drag";

    // One wheel line of 60 units back towards the top leaves the content 240 units up, which
    // puts Row1 at 1440..1840.
    Input().Scroll({500, 1500}, 1.0f);
    EXPECT_NEAR(view.GetVerticalNormalizedPosition(), 0.76f, 1e-5f);
    Click({500, 1600});
    EXPECT_THAT(Heard(), ElementsAre("scrolled", "row1"));
}

}  // namespace
}  // namespace Engine::Testing
