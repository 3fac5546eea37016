/*
 * Checks the heads-up display of a level: how numbers are formatted, what the title and rewards
 * show, and whether the layout fits common screen shapes. The text and reward tests load a real
 * level and read its widgets. The layout test switches panels on and off by hand, so it covers
 * states of a run without having to play up to them.
 */
#include "engine/core/Scene.h"
#include "engine/support/WidgetLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game_support/LevelSceneTest.h"
#include "ui/UIController.h"

#include <gtest/gtest.h>

#include <string>

namespace Orbvale::Testing {
namespace {

namespace dto = Com::Quarnel::Tallyo::DTO;

class HudTest : public LevelSceneTest {};

TEST_F(HudTest, TimesAndSpeedsAreRoundedToTheirFormats) {
    struct Case {
        float value;
        bool time;
        const char* shown;
    };
    // Values are rounded, not cut off: 65.456 becomes 65.46. Trailing zeros stay, so 7 is shown as
    // 7.0.
    const Case cases[] = {{65.456f, true, "65.46"}, {0.0f, true, "0.00"},  {123.4f, true, "123.40"},
                          {12.34f, false, "12.3"},  {0.04f, false, "0.0"}, {7.0f, false, "7.0"}};
    for (const Case& c : cases)
        EXPECT_EQ(c.time ? UIController::FormatTime(c.value) : UIController::FormatSpeed(c.value),
                  c.shown);
}

TEST_F(HudTest, TheLevelTitleNamesTheLevelAndTheClockStartsAtZero) {
    Load("Level3");
    EXPECT_EQ(TextOf("LevelNameText"), "Level: 3\nLong Tube");
    EXPECT_EQ(TextOf("TimerText"), "0.00");
    // FindObject does not return inactive objects, so null here means that the panel is hidden,
    // not that the scene lacks it.
    EXPECT_FALSE(runtime.GetActiveScene().FindObject("OfflinePanel"));
}

TEST_F(HudTest, ARewardWithAPlaceLightsUpAndOneWithoutStaysDimmed) {
    Load("Level3");
    UIController& hud = Hud();
    // Place 0 stands for no place and shows as a dimmed "-". Month is set to 0 first and then to
    // 3, so the test also proves that a later place undoes the dimming.
    hud.SetReward(dto::TopScoreType::Month, 0);
    hud.SetReward(dto::TopScoreType::AllTime, 0);
    hud.SetReward(dto::TopScoreType::Month, 3);
    // Comes after the month's 3, so a year's place written into the wrong field would show up as a
    // 1 below.
    hud.SetReward(dto::TopScoreType::Year, 1);  // not shown on this panel
    EXPECT_EQ(hud.rewardPlaceMonth->text, "3");
    EXPECT_EQ(hud.rewardPlaceMonth->color.a, 1.0f);
    EXPECT_EQ(hud.rewardPoundMonth->color.a, 1.0f);
    EXPECT_EQ(hud.topForMonthRewardIcon->color.a, 1.0f);
    EXPECT_EQ(hud.rewardPlaceAllTime->text, "-");
    EXPECT_EQ(hud.rewardPlaceAllTime->color.a, UIController::DimmedRewardAlpha);
    EXPECT_EQ(hud.topForAllTimeRewardIcon->color.a, UIController::DimmedRewardAlpha);
}

// The HUD and the steering controls on a desktop window, a phone held sideways and a phone held
// upright: in each state of a run (rolling with either control panel, paused, finished, offline)
// nothing leaves the screen and no two of the controls shown overlap.
TEST_F(HudTest, TheHudAndTheControlsFitLandscapeAndUprightScreens) {
    Load("Level1");
    RunSeconds(0.1);
    Engine::Scene& scene = runtime.GetActiveScene();
    // The loop below switches panels off and on again, so the lookup has to find inactive ones
    // too. It throws on an unknown name instead of returning null, because the callers use the
    // result at once.
    const auto object = [&scene](const char* name) {
        Engine::GameObject* found = scene.FindObjectIncludingInactive(name);
        if (!found) throw std::runtime_error(std::string("no object ") + name);
        return found;
    };
    // The longest texts the HUD shows during a run.
    Hud().SetSmallFontMessage("Stay in target area for 3 seconds!");
    Hud().SetMessage("Goal!");
    struct State {
        const char* what;
        std::vector<const char*> shown;
        const char* under;  // only the controls of this panel count; null: all of them
    };
    // Where a panel covers the run, only the controls beneath that panel are checked, so the
    // steering controls it lies over do not count as overlaps.
    const State states[] = {
        {"rolling, tilt steering", {"TiltPanel"}, nullptr},
        {"rolling, on-screen steering", {"OnScreenPanel"}, nullptr},
        {"paused", {"TiltPanel", "PauseMenu"}, "PauseMenu"},
        {"finished", {"TiltPanel", "SuccessPanel", "RewardPanel", "WaitPanel"}, "SuccessPanel"},
        {"offline", {"TiltPanel", "OfflinePanel"}, "OfflinePanel"},
    };
    // Must hold every panel named in the states above: all of these are switched off before each
    // check, and one left out would stay on in the states that follow.
    const char* panels[] = {"TiltPanel",   "OnScreenPanel", "PauseMenu",   "SuccessPanel",
                            "RewardPanel", "WaitPanel",     "OfflinePanel"};
    // Three wide and three upright sizes; with five states that makes 30 layouts.
    const Engine::Vector2 screens[] = {{1280, 720}, {1920, 1080}, {2400, 1080},
                                       {540, 960},  {1080, 1920}, {1080, 2400}};
    for (const State& state : states)
        for (const Engine::Vector2 screen : screens) {
            SCOPED_TRACE(testing::Message() << state.what << " on " << screen.x << "x" << screen.y);
            for (const char* panel : panels) object(panel)->SetActive(false);
            for (const char* panel : state.shown) object(panel)->SetActive(true);
            // Set after the panels are switched, so the layout is checked with this state's panels
            // on this screen.
            Engine::Testing::SetScreenSize(scene, screen);
            const Engine::GameObject* under = state.under ? object(state.under) : nullptr;
            for (const std::string& fault : Engine::Testing::LayoutFaults(scene, under))
                ADD_FAILURE() << fault;
            for (const std::string& fault : Engine::Testing::SmallTextFaults(
                     scene, Engine::Testing::SmallestReadableText, under))
                ADD_FAILURE() << fault;
        }
}

}  // namespace
}  // namespace Orbvale::Testing
