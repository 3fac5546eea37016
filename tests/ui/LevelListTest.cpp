/*
 * Checks the lists of levels in the menus: which rows are locked, what a tap does, which levels
 * each list holds and whether the scroll position lasts. A test first sets the stored best times
 * through Finish, then loads a list scene and runs it briefly before reading the rows. Records
 * have to be in place before the scene loads, because the rows are built from them.
 */
#include "MenuSceneTest.h"
#include "data/Levels.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"
#include "run/SharedGameData.h"
#include "ui/LevelItemRowPlay.h"
#include "ui/LevelItemRowView.h"
#include "ui/LevelSelectItemRow.h"
#include "ui/PopulatePlayLevels.h"
#include "ui/PopulateSelectLevels.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Orbvale::Testing {
namespace {

class LevelListTest : public MenuSceneTest {
protected:
    // A device whose store holds exactly these best times, as the catalogue reads them.
    void Finish(const std::map<int, float>& records) {
        // Old records go first so that nothing from an earlier case remains. The refresh comes
        // last, because the catalogue is shared by all scenes and has to take up the new times.
        Engine::KeyValueStore::Instance().DeleteAll();
        for (const auto& [level, seconds] : records)
            Levels::SaveRecordTime("Level" + std::to_string(level), seconds);
        Levels::Instance().RefreshRecordTimes();
    }
};

TEST_F(LevelListTest, PlayRowsFollowTheUnlockRule) {
    struct Case {
        std::map<int, float> records;
        std::vector<bool> locked;
    };
    // In these cases the number of open rows is four plus the number of best times: none opens 4,
    // two open 6. One for Level5 opens 5, so the finished level need not be among the first four.
    const Case cases[] = {
        {{}, {false, false, false, false, true, true, true, true, true}},
        {{{1, 12.5f}, {2, 30.0f}}, {false, false, false, false, false, false, true, true, true}},
        {{{5, 9.0f}}, {false, false, false, false, false, true, true, true, true}},
    };
    for (const Case& c : cases) {
        Finish(c.records);
        Load("PlayLevels");
        RunSeconds(0.1);
        const auto& rows = Find<PopulatePlayLevels>("Rows").GetRows();
        // Stops the test on a wrong count, since the loop below indexes c.locked, which has nine
        // entries.
        ASSERT_EQ(rows.size(), 9u);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE("row " + std::to_string(i + 1));
            EXPECT_EQ(rows[i]->GetLocked(), c.locked[i]);
            EXPECT_EQ(rows[i]->playButton->interactable, !c.locked[i]);
            EXPECT_EQ(rows[i]->lockSprite->IsActiveSelf(), c.locked[i]);
            // The picture keeps the colours it has in the atlas; a locked row is shaded over.
            ASSERT_TRUE(rows[i]->levelSprite);
            EXPECT_EQ(rows[i]->levelSprite->color, Engine::Color(1.0f));
            EXPECT_EQ(rows[i]->lockSpriteBG->IsActiveSelf(), c.locked[i]);
            // Rows count from 0 and levels from 1, so row 0 looks up the record of Level1.
            const auto record = c.records.find(static_cast<int>(i + 1));
            EXPECT_EQ(rows[i]->recordText->text, record == c.records.end()
                                                     ? "No best time yet"
                                                     : LevelItemRow::FormatRecord(record->second));
        }
    }
    // The loop compares the text with FormatRecord's own result, so the format itself is pinned
    // here.
    EXPECT_EQ(LevelItemRow::FormatRecord(12.5f), "12.50");
}

TEST_F(LevelListTest, TappingARowPlaysItsLevel) {
    Load("PlayLevels");
    RunSeconds(0.1);
    // Starts from another mode, so that SinglePlayer below can only come from the tap on the open
    // row.
    SharedGameData::Instance().Mode = GameMode::ViewLocalStage;
    const auto& rows = Find<PopulatePlayLevels>("Rows").GetRows();
    rows[8]->playButton->Press();
    RunSeconds(0.1);
    EXPECT_EQ(ActiveScene(), "PlayLevels") << "a locked row takes no taps";
    rows[1]->playButton->Press();
    EXPECT_EQ(SharedGameData::Instance().Mode, GameMode::SinglePlayer);
}

TEST_F(LevelListTest, ReplayAndLeaderboardListsShowTheirLevels) {
    Load("LocalViewLevels");
    RunSeconds(0.1);
    EXPECT_TRUE(runtime.GetActiveScene().FindObjectsOfType<LevelItemRowView>().empty())
        << "no best runs, nothing to replay";

    // Level2 is left without a time, so the replay list must skip it rather than show every level
    // up to the last finished one.
    Finish({{1, 20.0f}, {3, 25.0f}});
    Load("LocalViewLevels");
    RunSeconds(0.1);
    std::vector<std::string> replays;
    for (auto* row : runtime.GetActiveScene().FindObjectsOfType<LevelItemRowView>())
        replays.push_back(row->SceneName);
    EXPECT_EQ(replays, (std::vector<std::string>{"Level1", "Level3"}));

    Load("SelectHighScoreLevel");
    RunSeconds(0.1);
    std::vector<std::string> boards;
    std::vector<bool> locked;
    for (auto* row : Find<PopulateSelectLevels>("Rows").GetRows()) {
        boards.push_back(row->SceneName);
        locked.push_back(row->GetLocked());
    }
    EXPECT_EQ(boards, (std::vector<std::string>{"Level1", "Level4", "Level5", "Level7", "Level8"}));
    // Level1 is the only one of these with a best time and the only one open. Level4 is locked
    // here although the play list opens it even with no best times, so this list follows a
    // stricter rule.
    EXPECT_EQ(locked, (std::vector<bool>{false, true, true, true, true}));
}

TEST_F(LevelListTest, ScrollPositionSurvivesAVisitToAnotherScene) {
    Load("PlayLevels");
    RunSeconds(0.1);
    // The value has to differ from 1.0, where an untouched list stands, or a lost position would
    // go unnoticed.
    Find<Engine::Scrollbar>("Bar").SetValue(0.25f);
    RunSeconds(0.1);
    Load("Main");
    RunSeconds(0.1);
    Load("PlayLevels");
    RunSeconds(0.1);
    EXPECT_FLOAT_EQ(Find<Engine::Scrollbar>("Bar").GetValue(), 0.25f);

    Load("SelectHighScoreLevel");
    RunSeconds(0.1);
    EXPECT_FLOAT_EQ(Find<Engine::Scrollbar>("Bar").GetValue(), 1.0f)
        << "each list keeps its own position";
}

}  // namespace
}  // namespace Orbvale::Testing
