/*
 * Checks how the level catalogue is parsed from its text resource, combined with best times from
 * the key-value store and searched by scene or for the next level to play. Most tests write their
 * own text to a scratch content folder and build a catalogue from it; the last two use the located
 * content folder and the process-wide instance. Best times are taken from the store while a
 * catalogue is built, so they must be stored before that or picked up by a refresh. The fixture
 * empties the shared store before each test.
 */
#include "DataTestSupport.h"
#include "data/Levels.h"
#include "engine/core/Runtime.h"
#include "engine/store/KeyValueStore.h"

#include <gmock/gmock.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace Orbvale::Testing {
namespace {

using ::testing::HasSubstr;

Levels ReadCatalogue(std::string_view text) {
    // The scratch folder's object ends with this function, so the returned catalogue must have
    // read all it needs while it was constructed.
    const ContentWithText content(Levels::ResourcePath, text);
    return Levels(content.Get());
}

class CatalogueTest : public StoreTest {};

TEST_F(CatalogueTest, ReadsEveryColumnAndLinksEachLevelToTheNext) {
    // The second line carries a seventh column, which is accepted and ignored. The next scene of
    // the first level is no column of its own but comes from the scene column of the line after
    // it.
    const Levels levels =
        ReadCatalogue("1|Start Here|Intro|Calm|0|1\n2|Second|Tubes|Drive|12.25|0|ignored");
    ASSERT_EQ(levels.LevelItems().size(), 2u);
    const LevelItemData& first = *levels.LevelItems()[0];
    EXPECT_EQ(first.LevelNumber, 1);
    EXPECT_EQ(first.LevelName, "Start Here");
    EXPECT_EQ(first.SceneName, "Intro");
    EXPECT_EQ(first.NextSceneName, "Tubes");
    EXPECT_EQ(first.MusicTrackName, "Calm");
    EXPECT_EQ(first.MusicTrackStartTime, 0.0f);
    EXPECT_TRUE(first.HasLeaderBoard);
    EXPECT_FALSE(first.RecordTime);
    const LevelItemData& last = *levels.LevelItems()[1];
    // 12.25 has an exact binary form, so the parsed value can be compared without a tolerance.
    EXPECT_EQ(last.MusicTrackStartTime, 12.25f);
    EXPECT_FALSE(last.HasLeaderBoard);
    EXPECT_EQ(last.NextSceneName, std::nullopt) << "the last level has no next scene";
}

TEST_F(CatalogueTest, ParsingCases) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<bool> leaderBoards;
    };
    // Only a flag of exactly 1 means true; other numbers are valid and mean false. The flag is the
    // last column, so white space or a carriage return left at the end of a line would stick to
    // it.
    const Case cases[] = {
        {"one line", "1|A|L1|T|0|1", {true}},
        {"flag 0, 2 and -1 are false",
         "1|A|L1|T|0|0\n2|B|L2|T|0|2\n3|C|L3|T|0|-1",
         {false, false, false}},
        {"carriage returns before the line feeds",
         "1|A|L1|T|0|1\r\n2|B|L2|T|0|0\r\n3|C|L3|T|0|1",
         {true, false, true}},
        {"white space around a line", "  1|A|L1|T|0|1\t\n2|B|L2|T|0|1  ", {true, true}},
    };
    for (const Case& c : cases) {
        const Levels levels = ReadCatalogue(c.text);
        std::vector<bool> leaderBoards;
        for (const auto& level : levels.LevelItems()) leaderBoards.push_back(level->HasLeaderBoard);
        // Comparing whole lists also checks how many levels were read.
        EXPECT_EQ(leaderBoards, c.leaderBoards) << c.what;
        EXPECT_EQ(levels.LevelItems().back()->NextSceneName, std::nullopt) << c.what;
        EXPECT_EQ(levels.LevelItems().front()->SceneName, "L1") << c.what;
    }
}

TEST_F(CatalogueTest, AMalformedResourceFailsNamingTheLine) {
    struct Case {
        const char* what;
        const char* text;
        const char* message;
    };
    // Lines count from 1 and columns from 0, so the start time, the fifth field, is column 4. A
    // line break at the end opens an empty second line, and an empty line splits into one column,
    // hence the count of 1 in the message.
    const Case cases[] = {
        {"a line break at the end", "1|A|L1|T|0|1\n", "line 2: has 1 column(s), 6 are needed"},
        {"an empty line", "1|A|L1|T|0|1\n\n2|B|L2|T|0|1", "line 2: has 1 column(s)"},
        {"five columns", "1|A|L1|T|0|1\n2|B|L2|T|0", "line 2: has 5 column(s)"},
        {"a level number that is no number", "one|A|L1|T|0|1", "column 0 \"one\""},
        {"a level number with a fraction", "1.5|A|L1|T|0|1", "column 0 \"1.5\""},
        {"a start time that is no number", "1|A|L1|T|soon|1", "column 4 \"soon\""},
        {"a flag that is no number", "1|A|L1|T|0|yes", "column 5 \"yes\""},
    };
    for (const Case& c : cases) {
        try {
            ReadCatalogue(c.text);
            // Reached only when the text was accepted. An exception of a type not caught below
            // leaves the loop and fails the test as well.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), HasSubstr("Text/levels"));
            EXPECT_THAT(error.what(), HasSubstr(c.message)) << c.what;
        }
    }
}

TEST_F(CatalogueTest, BestTimesComeFromTheStoreAndAStoredZeroIsNone) {
    Levels::SaveRecordTime("Level1", 41.5f);
    Levels::SaveRecordTime("Level2", 0.0f);
    const Levels levels = ReadCatalogue(CatalogueText(3));
    EXPECT_EQ(levels.LevelItems()[0]->RecordTime, 41.5f);
    EXPECT_EQ(levels.LevelItems()[1]->RecordTime, std::nullopt);
    EXPECT_EQ(levels.LevelItems()[2]->RecordTime, std::nullopt);
    // Fixes the key as the scene name followed by RecordTime. Under another key, times already
    // stored would no longer be found.
    EXPECT_EQ(Engine::KeyValueStore::Instance().GetFloat("Level1RecordTime"), 41.5f);
}

TEST_F(CatalogueTest, LatestLevelIsTheFirstWithoutABestTime) {
    struct Case {
        std::vector<float> storedTimes;  // for Level1, Level2, ...; 0 stores a zero
        const char* latest;
    };
    // The first gap decides, not the highest level finished: with 30, 0 and 50 stored, Level2 is
    // the latest although Level3 has a time.
    const Case cases[] = {
        {{}, "Level1"},
        {{30, 40}, "Level3"},
        {{30, 0, 50}, "Level2"},
        {{30, 40, 50}, ""},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so times from one row cannot carry over into a row that stores
        // fewer.
        UseEmptyStore();
        for (std::size_t i = 0; i < c.storedTimes.size(); ++i)
            Levels::SaveRecordTime("Level" + std::to_string(i + 1), c.storedTimes[i]);
        EXPECT_EQ(ReadCatalogue(CatalogueText(3)).LatestLevel(), c.latest)
            << c.storedTimes.size() << " time(s) stored";
    }
}

TEST_F(CatalogueTest, RefreshingPicksUpTimesStoredSinceTheCatalogueWasRead) {
    Levels levels = ReadCatalogue(CatalogueText(2));
    Levels::SaveRecordTime("Level1", 20.0f);
    EXPECT_EQ(levels.LatestLevel(), "Level1") << "storing a time leaves the catalogue as it is";
    // The static SaveRecordTime writes to the store alone, so a catalogue already built needs this
    // call before it shows the new time.
    levels.RefreshRecordTimes();
    EXPECT_EQ(levels.LevelItems()[0]->RecordTime, 20.0f);
    EXPECT_EQ(levels.LatestLevel(), "Level2");
}

TEST_F(CatalogueTest, LookUpBySceneName) {
    const Levels levels = ReadCatalogue("1|A|Level1|T|0|1\n2|B|Twin|T|0|1\n3|C|Twin|T|0|1");
    // An unknown scene gives null and not an error, so callers have to test the result before they
    // use it.
    EXPECT_EQ(levels.GetLevelInfoData("Main"), nullptr) << "a menu scene";
    EXPECT_EQ(levels.GetLevelInfoData("level1"), nullptr) << "case matters";
    EXPECT_EQ(levels.GetLevelInfoData("Level1"), levels.LevelItems()[0]) << "the shared record";
    EXPECT_EQ(levels.GetLevelInfoData("Twin")->LevelNumber, 2) << "the earlier of two";
}

TEST_F(CatalogueTest, TheShippedCatalogueListsItsLevelsInPlayOrder) {
    const Levels levels(Engine::Content(Engine::Content::Locate(std::nullopt)));
    const auto& items = levels.LevelItems();
    // Stops the test here if the list is too short, since the last check calls back(), which must
    // not be used on an empty list.
    ASSERT_GE(items.size(), 4u);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The scene name and number are both tied to the position: the item at index 2 has to be
        // Level3 with number 3.
        const std::string scene = "Level" + std::to_string(i + 1);
        EXPECT_EQ(items[i]->LevelNumber, static_cast<int>(i + 1)) << scene;
        EXPECT_EQ(items[i]->SceneName, scene);
        EXPECT_FALSE(items[i]->MusicTrackName.empty()) << scene;
        if (i + 1 < items.size()) {
            EXPECT_EQ(items[i]->NextSceneName, items[i + 1]->SceneName);
        }
    }
    EXPECT_EQ(items.back()->NextSceneName, std::nullopt);
}

TEST_F(CatalogueTest, TheProcessCatalogueIsReadOnceAndAFailedReadIsTriedAgain) {
    const Engine::Testing::TemporaryFolder content;
    Engine::Runtime runtime(Engine::RuntimeOptions{content.Path(), std::nullopt});
    // This holds only while nothing earlier in the process has loaded the shared catalogue, as a
    // successful read is kept. The failed read must leave nothing behind, so that the next call
    // tries again.
    EXPECT_THROW(Levels::Instance(), std::runtime_error) << "no resource yet";

    std::filesystem::create_directories(content / "Text");
    // The unnamed stream closes at the end of the statement, so the text is in the file before the
    // catalogue reads it.
    std::ofstream(content / "Text" / "levels", std::ios::binary) << CatalogueText(2);
    Levels& catalogue = Levels::Instance();
    EXPECT_EQ(catalogue.LevelItems().size(), 2u);

    // The file now lists four levels, but the instance must stay the same object and keep its two.
    std::ofstream(content / "Text" / "levels", std::ios::binary) << CatalogueText(4);
    EXPECT_EQ(&Levels::Instance(), &catalogue);
    EXPECT_EQ(Levels::Instance().LevelItems().size(), 2u) << "read once per process";
}

}  // namespace
}  // namespace Orbvale::Testing
