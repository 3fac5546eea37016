#include "engine/support/TemporaryFolder.h"
#include "service/handlers/TopScoreLists.h"
#include "service/storage/SqliteStore.h"
#include "storage/BulkRuns.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace Orbvale::Service;
using Handlers::ListPeriod;
using Handlers::TopScoreLists;
using Storage::DateTime;
using Storage::Guid;
using Storage::Status;
using Testing::BulkRuns;

DateTime At(int year, int month, int day) {
    return DateTime(year, month, day, 0, 0, 0, 0,
                    Com::Quarnel::PackrelToolbox::Serialization::DateTimeKind::Utc);
}

// A board whose lists are full: 150 players with one listed run each, 20.0 s to 34.9 s, all
// started in March 2024.
class TopScoreListsTest : public ::testing::Test {
protected:
    TopScoreListsTest() {
        Storage::SqliteStore{File()};
        std::mt19937_64 random(3);
        BulkRuns bulk(File());
        for (int at = 0; at < 150; ++at) {
            players.push_back(BulkRuns::Id(random));
            bulk.AddPlayer(players.back(), "player" + std::to_string(at));
            bulk.AddRun({BulkRuns::Id(random), players.back(), "Level1", Status::Valid,
                         At(2024, 3, 2), 20.0f + static_cast<float>(at) * 0.1f});
        }
        bulk.Commit();
        store = std::make_unique<Storage::SqliteStore>(File());
        lists = std::make_unique<TopScoreLists>(*store);
    }

    std::filesystem::path File() const { return directory.Path() / "service.sqlite3"; }

    // Lists a new run of the first player's through the verification queue, as a verdict does.
    Storage::StoredRun Judge(float score, DateTime start) {
        Storage::StoredRun run;
        run.Id = Guid::NewGuid();
        run.PlayerId = players[0];
        run.Board = "Level1";
        run.StartTime = start;
        store->AddRun(run);
        const Guid permission = Guid::NewGuid();
        store->GrantSavePermission({permission, run.Id, score, false});
        store->SaveRun(permission, run.Id, start, Storage::Bytes{1});
        const DateTime now = At(2024, 4, 1);
        store->LeaseOldestUnverified({now, std::chrono::hours(1), 0, 3});
        return *store->StoreVerdict(run.Id, Status::Valid, now);
    }

    Engine::Testing::TemporaryFolder directory;
    std::vector<Guid> players;
    std::unique_ptr<Storage::SqliteStore> store;
    std::unique_ptr<TopScoreLists> lists;
};

TEST_F(TopScoreListsTest, AListIsReadAgainOnlyWhenANewlyListedRunEntersItsRows) {
    const ListPeriod march = *ListPeriod::Requested(2024, 3);
    const ListPeriod april = *ListPeriod::Requested(2024, 4);
    const auto allTime = lists->PublicList("Level1", ListPeriod::AllTime());
    const auto inMarch = lists->PublicList("Level1", march);
    const auto inApril = lists->PublicList("Level1", april);

    // Slower than the hundredth row: no list changes, every one is served from memory.
    Judge(40.0f, At(2024, 3, 5));
    EXPECT_EQ(lists->PublicList("Level1", ListPeriod::AllTime()), allTime);
    EXPECT_EQ(lists->PublicList("Level1", march), inMarch);

    // Fast enough for the lists of all time and of its month, but April's list is another's.
    Judge(10.0f, At(2024, 3, 6));
    const auto newAllTime = lists->PublicList("Level1", ListPeriod::AllTime());
    EXPECT_NE(newAllTime, allTime);
    EXPECT_NE(*newAllTime, *allTime);
    EXPECT_NE(lists->PublicList("Level1", march), inMarch);
    EXPECT_EQ(lists->PublicList("Level1", april), inApril);

    // A list short of a hundred rows takes any run of its own.
    Judge(50.0f, At(2024, 4, 2));
    EXPECT_NE(*lists->PublicList("Level1", april), *inApril);
    EXPECT_EQ(lists->PublicList("Level1", ListPeriod::AllTime()), newAllTime);

    EXPECT_EQ(lists->PlaceOf("Level1", ListPeriod::AllTime(), 20.05f, players[0]), 1);
    EXPECT_EQ(lists->PlaceOf("Level1", ListPeriod::AllTime(), 20.05f, players[1]), 2);
    EXPECT_EQ(lists->PlaceOf("Level1", ListPeriod::AllTime(), 99.0f, players[1]), 150);
}

}  // namespace
