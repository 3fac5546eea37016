/*
 * Checks when an advert is due, by level number, by the level played before and by the time since
 * the last advert, and that a due advert switches to the advert scene. IsAdDue takes the current
 * time as an argument, so most cases need no waiting. LastLevel and LastAdShown are static and
 * outlive a test, so the fixture resets both before each one.
 */
#include "engine/core/Runtime.h"
#include "ui/AdController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace Orbvale {
namespace {

using namespace std::chrono_literals;
using Clock = AdController::Clock;

std::shared_ptr<LevelItemData> Level(int number) {
    return std::make_shared<LevelItemData>(number, "Name", "Level" + std::to_string(number),
                                           std::nullopt, "Track", 0.0f, true, std::nullopt);
}

class AdControllerTest : public ::testing::Test {
protected:
    AdControllerTest() {
        AdController::LastLevel = nullptr;
        AdController::LastAdShown = lastAd;
    }

    // Being a member with an initialiser, this is set before the constructor body copies it into
    // LastAdShown. Tests add offsets to it to get exact intervals.
    const Clock::time_point lastAd = Clock::now();
};

TEST_F(AdControllerTest, AdvertsByLevelAndTimeSinceTheLastOne) {
    struct Case {
        int level;
        int lastLevel;  // 0: none yet
        std::chrono::milliseconds sinceLastAd;
        bool advert;
    };
    // Levels 6 to 10 need more than 320 s here; from level 11 on, more than 120 s is enough, or
    // more than 180 s when the level is repeated. The limits are exclusive: 320 s gives none,
    // 320.001 s does.
    const Case cases[] = {
        {1, 0, 100000s, false}, {5, 0, 100000s, false}, {6, 0, 320s, false},
        {6, 0, 320001ms, true}, {10, 10, 321s, true},   {10, 10, 200s, false},
        {11, 11, 180s, false},  {11, 11, 181s, true},   {11, 12, 120s, false},
        {11, 12, 121s, true},   {11, 0, 121s, true},    {12, 5, 121s, true},
    };
    for (const Case& c : cases) {
        AdController::LastLevel = c.lastLevel ? Level(c.lastLevel) : nullptr;
        // This is a new object even when the number equals lastLevel. The {11, 11, 180s} case
        // therefore also shows that a repeat is recognised by the level's data, not by its
        // pointer.
        const auto current = Level(c.level);
        EXPECT_EQ(AdController::IsAdDue(current, lastAd + c.sinceLastAd), c.advert)
            << "level " << c.level << " after " << c.lastLevel << ", " << c.sinceLastAd.count()
            << " ms";
        EXPECT_EQ(AdController::LastLevel, c.level > 5 ? current : nullptr)
            << "only a level past the threshold is remembered";
    }
}

TEST_F(AdControllerTest, TheSameLevelAgainWaitsLongerThanAnotherLevel) {
    const auto level11 = Level(11);
    // No advert is due, yet the call stores level 11 as LastLevel, which makes the next call a
    // repeat. At 150 s a repeat is still under its 180 s, while level 12 is past its 120 s.
    EXPECT_FALSE(AdController::IsAdDue(level11, lastAd + 10s));
    EXPECT_FALSE(AdController::IsAdDue(level11, lastAd + 150s)) << "restarting level 11";
    EXPECT_TRUE(AdController::IsAdDue(Level(12), lastAd + 150s)) << "moving on to level 12";
}

TEST_F(AdControllerTest, AfterStartUpTheFirstAdvertComesAfter260Seconds) {
    const Clock::time_point startUp = lastAd + 60s;  // start-up dates the last advert 1 min back
    // Counted from lastAd this is 60 + 260 = 320 s, just not enough for level 6; one second more
    // is.
    EXPECT_FALSE(AdController::IsAdDue(Level(6), startUp + 260s));
    EXPECT_TRUE(AdController::IsAdDue(Level(6), startUp + 261s));
}

TEST_F(AdControllerTest, ALevelOutsideTheCatalogueGetsNoAdvert) {
    AdController::LastLevel = Level(7);
    EXPECT_FALSE(AdController::ShowAd(nullptr));
    EXPECT_EQ(AdController::LastLevel->LevelNumber, 7);
}

TEST_F(AdControllerTest, ADueAdvertLoadsTheAdvertScene) {
    Engine::Runtime runtime(Engine::RuntimeOptions{ORBVALE_TEST_CONTENT_DIR, std::nullopt});
    runtime.LoadSceneNow("Level6");
    AdController::LastAdShown = Clock::now() - 400s;
    EXPECT_TRUE(AdController::ShowAd(Level(6)));
    // The scene change shows only once a frame has run, so both halves step one before reading the
    // active scene.
    runtime.RunFrame(0.02);
    EXPECT_EQ(runtime.GetActiveScene().GetName(), "Ad");

    runtime.LoadSceneNow("Level6");
    AdController::LastAdShown = Clock::now();
    EXPECT_FALSE(AdController::ShowAd(Level(6)));
    runtime.RunFrame(0.02);
    EXPECT_EQ(runtime.GetActiveScene().GetName(), "Level6");
}

}  // namespace
}  // namespace Orbvale
