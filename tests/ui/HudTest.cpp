#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game_support/LevelSceneTest.h"
#include "ui/UIController.h"

#include <gtest/gtest.h>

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
    EXPECT_FALSE(runtime.GetActiveScene().FindObject("OfflinePanel"));
}

TEST_F(HudTest, ARewardWithAPlaceLightsUpAndOneWithoutStaysDimmed) {
    Load("Level3");
    UIController& hud = Hud();
    hud.SetReward(dto::TopScoreType::Month, 0);
    hud.SetReward(dto::TopScoreType::AllTime, 0);
    hud.SetReward(dto::TopScoreType::Month, 3);
    hud.SetReward(dto::TopScoreType::Year, 1);  // not shown on this panel
    EXPECT_EQ(hud.rewardPlaceMonth->text, "3");
    EXPECT_EQ(hud.rewardPlaceMonth->color.a, 1.0f);
    EXPECT_EQ(hud.rewardPoundMonth->color.a, 1.0f);
    EXPECT_EQ(hud.topForMonthRewardIcon->color.a, 1.0f);
    EXPECT_EQ(hud.rewardPlaceAllTime->text, "-");
    EXPECT_EQ(hud.rewardPlaceAllTime->color.a, UIController::DimmedRewardAlpha);
    EXPECT_EQ(hud.topForAllTimeRewardIcon->color.a, UIController::DimmedRewardAlpha);
}

}  // namespace
}  // namespace Orbvale::Testing
