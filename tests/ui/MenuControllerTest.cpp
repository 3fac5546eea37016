/*
 * Drives the menu controller and the settings screen through their buttons, sliders and toggles,
 * and checks what the player sees against what the game keeps. A test loads a scene, runs frames
 * so that its components start, acts on a control and then compares the active scene, the labels,
 * the audio and frame settings and the key-value store. Player, run state, game mode and shared
 * settings belong to the process and not to the scene, so tests set them by hand, and they outlast
 * a scene change.
 */
#include "MenuSceneTest.h"
#include "audio/AudioControl.h"
#include "data/CurrentPlayer.h"
#include "data/Levels.h"
#include "engine/platform/Device.h"
#include "engine/platform/display/FrameSettings.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "run/SharedGameData.h"
#include "session/SessionManager.h"
#include "ui/MenuController.h"

#include <gtest/gtest.h>

namespace Orbvale::Testing {
namespace {

using MenuControllerTest = MenuSceneTest;

// The button is pressed once, while the record is being saved. The press has to be remembered: a
// full second passes without a scene change, and the change follows by itself within 0.2 seconds
// of the state becoming GameFinish. The time scale must be 1 again by then, or the next level
// would start frozen.
TEST_F(MenuControllerTest, NextLevelWaitsUntilTheNewBestIsStored) {
    WriteControllerScene("Level3");
    WriteControllerScene("Level4");
    Load("Level3");
    RunSeconds(0.1);
    GameRun::State = GameState::SavingRecord;
    Find<MenuController>("Menu").NextLevelButton();
    RunSeconds(1.0);
    EXPECT_EQ(ActiveScene(), "Level3") << "the best run is still being stored";

    GameRun::State = GameState::GameFinish;
    RunSeconds(0.2);
    EXPECT_EQ(ActiveScene(), "Level4");
    EXPECT_FLOAT_EQ(runtime.GetTime().GetTimeScale(), 1.0f);
}

TEST_F(MenuControllerTest, UnregisteredPlayersAreInvitedToSignUpAfterLevelSeven) {
    struct Case {
        const char* level;
        bool registered;
        const char* next;
    };
    // The first row is the one that leads to the sign-up message. Each of the other two changes a
    // single condition, the registration or the level, and must lead to the plain next level.
    const Case cases[] = {{"Level7", false, "MessageToSignUp"},
                          {"Level7", true, "Level8"},
                          {"Level6", false, "Level7"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level + std::string(c.registered ? " registered" : " unregistered"));
        // Both ends of the step are replaced by a bare controller scene, even the sign-up message,
        // so the result depends on nothing but the controller's choice.
        WriteControllerScene(c.level);
        WriteControllerScene(c.next);
        // Cleared before each case because the player outlives the scene; a default-constructed
        // player is enough to count as registered.
        CurrentPlayer::PlayerInfo().OnlinePlayer.reset();
        if (c.registered) CurrentPlayer::PlayerInfo().OnlinePlayer.emplace();
        Load(c.level);
        Find<MenuController>("Menu").NextLevelButton();
        RunSeconds(0.1);
        EXPECT_EQ(ActiveScene(), c.next);
    }
    CurrentPlayer::PlayerInfo().OnlinePlayer.reset();
}

TEST_F(MenuControllerTest, VolumeSlidersShowPercentagesAndSetTheVolumes) {
    Load("Settings");
    RunSeconds(0.1);
    EXPECT_EQ(Find<Engine::Text>("SoundVolumeLabel").text, "100%") << "the stored default";
    EXPECT_TRUE(Find<Engine::Toggle>("SoundToggle").GetIsOn());

    struct Case {
        float volume;
        const char* label;
    };
    // Labels round to whole percents: 0.334 is 33.4 and shows 33%, while 0.005 is half a percent
    // and shows 1%, so a half goes up and not to the even 0. Zero comes last because the reload
    // further down expects to find it stored.
    for (const Case& c :
         {Case{0.5f, "50%"}, Case{0.334f, "33%"}, Case{0.005f, "1%"}, Case{0.0f, "0%"}}) {
        Find<Engine::Slider>("SoundSlider").SetValue(c.volume);
        Find<Engine::Slider>("MusicSlider").SetValue(c.volume);
        EXPECT_EQ(Find<Engine::Text>("SoundVolumeLabel").text, c.label) << c.volume;
        EXPECT_EQ(Find<Engine::Text>("MusicVolumeLabel").text, c.label) << c.volume;
        EXPECT_FLOAT_EQ(AudioControl::GetSoundVolume(), c.volume);
        EXPECT_FLOAT_EQ(AudioControl::GetMusicVolume(), c.volume);
    }

    Find<Engine::Toggle>("SoundToggle").SetIsOn(false);
    EXPECT_FALSE(AudioControl::GetSoundEnabled());
    // Loading the scene again builds new controls, so the toggle's state and the 0% left by the
    // last case can only come from what was kept outside the scene.
    Load("Settings");
    RunSeconds(0.1);
    EXPECT_FALSE(Find<Engine::Toggle>("SoundToggle").GetIsOn()) << "the screen shows the store";
    EXPECT_EQ(Find<Engine::Text>("MusicVolumeLabel").text, "0%");
}

TEST_F(MenuControllerTest, FrameRateToggleSetsTheRateAndIsStored) {
    struct Case {
        int refreshRate;
        bool full;
        int targetFrameRate;
        int vSyncCount;
    };
    // With the full rate the target is the display's own refresh rate with one vertical sync per
    // frame; without it the target is 30 and the sync is off. At 30 Hz both choices give 30, so
    // only the sync count tells them apart.
    const Case cases[] = {{60, true, 60, 1},
                          {60, false, 30, 0},
                          {30, true, 30, 1},
                          {30, false, 30, 0},
                          {120, true, 120, 1}};
    Load("Settings");
    RunSeconds(0.1);
    // The reference stays good through the loop because no scene is loaded in it.
    auto& toggle = Find<Engine::Toggle>("FrameRateToggle");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.refreshRate) + " Hz, full " + std::to_string(c.full));
        Engine::Device::SetRefreshRate(c.refreshRate);
        // Switching to the opposite value first makes the next call a real change whatever the
        // previous case left, so the rate is worked out anew for the refresh rate just set.
        toggle.SetIsOn(!c.full);
        toggle.SetIsOn(c.full);
        const auto& frames = Engine::FrameSettings::Of(runtime);
        EXPECT_EQ(frames.GetTargetFrameRate(), c.targetFrameRate);
        EXPECT_EQ(frames.GetVSyncCount(), c.vSyncCount);
        // The fallback of -1 equals neither 0 nor 1, so a key that was never written fails the
        // check instead of passing as false.
        EXPECT_EQ(Engine::KeyValueStore::Instance().GetInt("MaxFramerateEnabled", -1), c.full);
        EXPECT_EQ(SharedGameData::Instance().Graphics.GetMaxFramerateEnabled(), c.full);
    }
}

// The settings screen's quality buttons: a choice is drawn from the next frame on, kept in the
// store, shown on its button, and read back and applied when the game starts again.
TEST_F(MenuControllerTest, GraphicsQualityButtonsApplyAndStoreTheChoice) {
    using Engine::GraphicsQuality;
    struct Case {
        const char* button;
        GraphicsQuality quality;
    };
    const Case cases[] = {{"QualityLow", GraphicsQuality::Low},
                          {"QualityHigh", GraphicsQuality::High},
                          {"QualityMedium", GraphicsQuality::Medium},
                          {"QualityAuto", GraphicsQuality::Auto}};
    Load("Settings");
    RunSeconds(0.1);
    GraphicsSettings& graphics = SharedGameData::Instance().Graphics;
    Engine::KeyValueStore& store = Engine::KeyValueStore::Instance();
    const auto& frames = Engine::FrameSettings::Of(runtime);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Find<Engine::Button>(c.button).Press();
        RunSeconds(FrameSeconds);
        EXPECT_EQ(graphics.GetQuality(), c.quality);
        EXPECT_EQ(frames.GetGraphicsQuality(), c.quality);
        EXPECT_EQ(store.GetInt("GraphicsQuality", -1), static_cast<int>(c.quality));
        // All four buttons are checked after each press, so the earlier choice must lose its mark
        // as well. A green share above 0.6 counts as marked, and comparing addresses makes that
        // expected for exactly one button.
        for (const Case& other : cases)
            EXPECT_EQ(Find<Engine::Image>(other.button).color.g > 0.6f, &other == &c)
                << other.button << " shows whether it is the chosen one";
    }

    Find<Engine::Button>("QualityLow").Press();
    // Overwrites the applied quality but not the stored one. If Low shows up again below, the
    // constructor must have read it from the store and applied it.
    Engine::FrameSettings::Of(runtime).SetGraphicsQuality(GraphicsQuality::Auto);
    const GraphicsSettings restarted;
    EXPECT_EQ(restarted.GetQuality(), GraphicsQuality::Low);
    EXPECT_EQ(frames.GetGraphicsQuality(), GraphicsQuality::Low);

    // A number that names no quality (a damaged store) leaves Auto.
    store.SetInt("GraphicsQuality", 9);
    // Removes the Low applied above, so the last check holds whether the constructor applies Auto
    // or leaves the frame settings alone.
    Engine::FrameSettings::Of(runtime).SetGraphicsQuality(GraphicsQuality::Auto);
    const GraphicsSettings damaged;
    EXPECT_EQ(damaged.GetQuality(), GraphicsQuality::Auto);
    EXPECT_EQ(frames.GetGraphicsQuality(), GraphicsQuality::Auto);
    // The shared settings still hold Low from the last press; this keeps that choice from reaching
    // later code in the same process.
    graphics.SetQuality(GraphicsQuality::Auto);
}

TEST_F(MenuControllerTest, AdministratorPauseOpensNothingAndDoesNotFreeze) {
    WriteControllerScene("Level2");
    Load("Level2");
    RunSeconds(0.1);
    auto& menu = Find<MenuController>("Menu");
    // The mode is read when the menu is opened, so the same controller in the same level can be
    // tried under two modes. In this one the call must change neither the scene nor the time
    // scale.
    SharedGameData::Instance().Mode = GameMode::AdminVerifyStage;
    menu.OpenMenu();
    RunSeconds(0.1);
    EXPECT_EQ(ActiveScene(), "Level2");
    EXPECT_FLOAT_EQ(runtime.GetTime().GetTimeScale(), 1.0f);

    SharedGameData::Instance().Mode = GameMode::ViewLocalStage;
    // This call replaces the scene, and the controller goes with it, so the reference must not be
    // used after the frames below.
    menu.OpenMenu();
    RunSeconds(0.1);
    EXPECT_EQ(ActiveScene(), "LocalViewLevels") << "a replay's menu is its list";
    EXPECT_FLOAT_EQ(runtime.GetTime().GetTimeScale(), 1.0f);
}

}  // namespace
}  // namespace Orbvale::Testing
