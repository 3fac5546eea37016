// The menu screens laid out on the screens players hold them on: a desktop window, a phone held
// upright (the shape they were drawn for) and a tall one. No control or label may leave the
// screen, and no two controls may overlap.
#include "MenuSceneTest.h"
#include "data/Levels.h"
#include "engine/core/Scene.h"
#include "engine/support/WidgetLayout.h"
#include "ui/AdController.h"
#include "ui/AdvertService.h"
#include "ui/HouseAdvertService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace Orbvale::Testing {
namespace {

using namespace std::chrono_literals;

class MenuLayoutTest : public MenuSceneTest {
protected:
    MenuLayoutTest() {
        // The advert screen shows the house advert of a level.
        IAdvertService::Install(std::make_unique<HouseAdvertService>());
        WriteControllerScene("Level6");
        AdController::LastLevel = Levels::Instance().GetLevelInfoData("Level6");
        AdController::LastAdShown = AdController::Clock::now() - 1h;
    }
    ~MenuLayoutTest() override { IAdvertService::Install(nullptr); }
};

TEST_F(MenuLayoutTest, EveryMenuFitsLandscapeAndUprightScreens) {
    const Engine::Vector2 screens[] = {{1280, 720},  {1920, 1080}, {540, 960},
                                       {1080, 1920}, {1080, 2400}, {768, 1024}};
    for (const char* scene :
         {"Main", "PlayLevels", "LocalViewLevels", "SelectHighScoreLevel", "Settings",
          "MessageToSignUp", "WrongVersion", "Ad", "CreatePlayer", "DisplayScore"}) {
        // Best times for some levels, so that the replay list has rows too.
        Levels::SaveRecordTime("Level1", 20.0f);
        Levels::SaveRecordTime("Level2", 31.5f);
        Levels::Instance().RefreshRecordTimes();
        Load(scene);
        RunSeconds(0.2);
        ASSERT_EQ(ActiveScene(), scene);
        for (const Engine::Vector2 screen : screens) {
            SCOPED_TRACE(testing::Message() << scene << " on " << screen.x << "x" << screen.y);
            Engine::Testing::SetScreenSize(runtime.GetActiveScene(), screen);
            // Lists lay themselves out again for the new shape.
            RunSeconds(FrameSeconds);
            const Engine::Scene& shown = runtime.GetActiveScene();
            for (const std::string& fault : Engine::Testing::LayoutFaults(shown))
                ADD_FAILURE() << fault;
            for (const std::string& fault :
                 Engine::Testing::SmallTextFaults(shown, Engine::Testing::SmallestReadableText))
                ADD_FAILURE() << fault;
        }
    }
}

}  // namespace
}  // namespace Orbvale::Testing
