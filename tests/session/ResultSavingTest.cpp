/*
 * Plays levels through the fixture's helpers and checks what a finished run leaves behind: the
 * records in the key-value store, the success panel with its next button, and what a replay or the
 * start scene makes of those records. Tests that need a stored best first play a shipped run to
 * its finish, since finishing is what writes it. The run state, the shared game data and the store
 * are reached through statics and singletons, so a test sets the mode before it loads a scene.
 */
#include "ball/BallController.h"
#include "data/Levels.h"
#include "data/RecordTimeGame.h"
#include "engine/core/Scene.h"
#include "engine/platform/Device.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game_support/LevelSceneTest.h"
#include "run/SharedGameData.h"
#include "session/GameStartManager.h"
#include "session/SessionManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace Orbvale::Testing {
namespace {

class ResultSavingTest : public LevelSceneTest {};

TEST_F(ResultSavingTest, ANewBestIsStoredInOrderBeforeTheRunCountsAsFinished) {
    Engine::KeyValueStore& store = Engine::KeyValueStore::Instance();
    // The time at which each key is first found in the store, empty until then. The array lists
    // the keys in the order in which they must appear.
    struct Seen {
        std::optional<double> at;
        const char* key;
    } seen[] = {{{}, "Level3RecordTime"}, {{}, "Level3Record"}, {{}, "Level3TrackSession"}};
    // Only differences between these times are checked, so the value at which t starts cancels
    // out.
    std::optional<double> finishedAt, savingAt, panelAt;
    bool waitShown = false;
    // The level needs steering: its stored run plays it, and each frame's outcome is looked at
    // before the next one.
    double t = -Step;
    PlayShippedRunUntil("Level3", [&] {
        // Each time is taken once, when its condition first holds; later frames leave it alone.
        // The wait panel needs only a flag, because when it shows is not checked.
        for (Seen& entry : seen)
            if (!entry.at && store.HasKey(entry.key)) entry.at = t;
        if (!savingAt && GameRun::State == GameState::SavingRecord) savingAt = t;
        if (!panelAt && runtime.GetActiveScene().FindObject("SuccessPanel")) panelAt = t;
        if (runtime.GetActiveScene().FindObject("WaitPanel")) waitShown = true;
        if (GameRun::State == GameState::GameFinish) finishedAt = t;
        t += Step;
        return finishedAt.has_value();
    });
    ASSERT_TRUE(savingAt && panelAt && finishedAt);
    // Saving waits about three seconds before the panel appears.
    EXPECT_NEAR(*panelAt - *savingAt, 3.0, 0.03);
    EXPECT_TRUE(waitShown);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(seen[i].at) << seen[i].key;
        // The keys follow the panel at 0.1, 0.2 and 0.3 seconds, and the finish comes another 0.1
        // later, about 0.4 after the panel.
        EXPECT_NEAR(*seen[i].at - *panelAt, 0.1 * (i + 1), 0.03) << seen[i].key;
    }
    EXPECT_NEAR(*finishedAt - *seen[2].at, 0.1, 0.03);
    EXPECT_EQ(TextOf("SuccessLevelNumber"), "#3");
    EXPECT_EQ(TextOf("SuccessLevelName"), "Long Tube");
    const float best = *Levels::LoadRecordTime("Level3");
    EXPECT_EQ(best, Session().GetGameTime());
    EXPECT_EQ(Levels::LoadRecord("Level3")->Score, best);
    ASSERT_TRUE(RecordTimeGame::LoadTrackSessionData("Level3"));

    // The same run again is exactly as fast: no new record, nothing stored, no wait panel.
    store.DeleteKey("Level3TrackSession");
    bool waitAgain = false;
    PlayShippedRunUntil("Level3", [&] {
        if (runtime.GetActiveScene().FindObject("WaitPanel")) waitAgain = true;
        return GameRun::State == GameState::GameFinish;
    });
    ASSERT_EQ(GameRun::State, GameState::GameFinish);
    EXPECT_FALSE(waitAgain);
    // The key was deleted before the second run, so finding it again would mean the equal time had
    // been saved.
    EXPECT_FALSE(store.HasKey("Level3TrackSession"));
}

TEST_F(ResultSavingTest, TheSuccessPanelOffersTheNextLevelExceptAfterTheLastOne) {
    const auto& levels = Levels::Instance().LevelItems();
    // With fewer than two levels the first would also be the last, and the two cases would
    // contradict each other.
    ASSERT_GE(levels.size(), 2u);
    const struct {
        std::string scene;
        bool next;
    } cases[] = {{levels.front()->SceneName, true}, {levels.back()->SceneName, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        Load(c.scene);
        RunUntil([] { return GameRun::State == GameState::GameOn; }, 15);
        // Held in the finish area from the start: the run ends after its goal time.
        Session().GetBall()->SetGoal();
        RunUntil([] { return GameRun::State == GameState::GameFinish; }, 10);
        // The button is present after both levels; only whether it can be pressed differs.
        EXPECT_EQ(runtime.GetActiveScene()
                      .FindObject("NextButton")
                      ->GetComponent<Engine::Button>()
                      ->interactable,
                  c.next);
    }
}

TEST_F(ResultSavingTest, AFinishedReplayShowsTheUntranslatedGoalAndFinishesAtOnce) {
    PlayShippedRun("Level3");
    // Taken before Load starts another session, whose own time is compared with it below.
    const float played = Session().GetGameTime();
    SharedGameData::Instance().Mode = GameMode::ViewLocalStage;
    Load("Level3");
    // The stored best run is what view-local replays.
    RunUntil([] { return GameRun::State == GameState::GameFinish; }, ShippedRunLimitSeconds);
    EXPECT_EQ(TextOf("GameMessage"), "Goal!");
    EXPECT_EQ(Session().GetGameTime(), played);
    EXPECT_FALSE(runtime.GetActiveScene().FindObject("SuccessPanel"));
}

TEST_F(ResultSavingTest, DefaultSettingsWipeTheStoreOnlyWhenTheirVersionChanged) {
    Engine::KeyValueStore& store = Engine::KeyValueStore::Instance();
    store.SetFloat("Level1RecordTime", 12.5f);
    // No version is stored for this identifier yet, which counts as a change: the record goes and
    // the defaults are written.
    GameStartManager::SetDefaultSettings(store, "0123");
    EXPECT_FALSE(store.HasKey("Level1RecordTime"));
    EXPECT_EQ(store.GetInt("0123Settings"), GameStartManager::SettingsVersion);
    EXPECT_EQ(store.GetInt("MusicEnabled"), 1);
    EXPECT_EQ(store.GetFloat("SoundVolume"), 1.0f);
    store.SetFloat("Level1RecordTime", 12.5f);
    // The stored version now matches, so the same call keeps the new record.
    GameStartManager::SetDefaultSettings(store, "0123");
    EXPECT_TRUE(store.HasKey("Level1RecordTime"));
    // 2 differs from the current version, so the next call wipes the store again.
    store.SetInt("0123Settings", 2);
    GameStartManager::SetDefaultSettings(store, "0123");
    EXPECT_FALSE(store.HasKey("Level1RecordTime"));
}

TEST_F(ResultSavingTest, TheStartSceneOpensTheFirstLevelWithoutABestTime) {
    PlayShippedRun("Level1");
    // Stores the settings version under this device's own key, so that applying the defaults at
    // the start does not wipe the Level1 time just earned.
    Engine::KeyValueStore::Instance().SetInt(
        std::string(Engine::Device::UniqueIdentifier()) + "Settings", 3);
    Load("Start");
    RunSeconds(0.04);
    EXPECT_EQ(runtime.GetActiveScene().GetName(), "Level2");
    EXPECT_EQ(SharedGameData::Instance().Mode, GameMode::SinglePlayer);
}

}  // namespace
}  // namespace Orbvale::Testing
