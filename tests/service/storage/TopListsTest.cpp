/*
 * Checks the store's ranked lists and its counts of faster players against a ranking worked out in
 * memory from the same runs. Runs are written to the database file in bulk while the fixture holds
 * no store on it, then the store is opened again and its answers are compared. One test mixes
 * boards, months, ties and verdicts, and repeats the comparison after taking the file back to an
 * older schema; the other does it at a million runs. The vector of runs must mirror the file,
 * because the expected results come from it alone.
 */
#include "engine/support/TemporaryFolder.h"
#include "service/storage/SqliteStore.h"
#include "storage/BulkRuns.h"
#include "storage/StoreTimes.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace {

using namespace Orbvale::Service::Storage;
using Orbvale::Service::Testing::BulkRuns;

using Orbvale::Service::Testing::At;

// Lower score first, then the earlier start, then the smaller id. The id settles full ties, so a
// row-by-row comparison has a single right answer.
auto RankOf(const BulkRuns::Run& run) {
    return std::tuple(run.Score, run.Start, run.Id);
}

bool InList(const BulkRuns::Run& run, ListKey list) {
    // A month's key is year * 100 + month: a start on 29 February 2024 gives 202402.
    return list == AllTimeList || run.Start.Year() * 100 + run.Start.Month() == list;
}

// Every player's best Valid run on the board's list, ranked, from nothing but the runs.
std::vector<BulkRuns::Run> BruteForceList(const std::vector<BulkRuns::Run>& runs,
                                          const std::string& board, ListKey list) {
    std::unordered_map<Guid, BulkRuns::Run> best;
    for (const BulkRuns::Run& run : runs) {
        if (run.Board != board || run.RunStatus != Status::Valid || !InList(run, list)) continue;
        // try_emplace leaves an existing entry alone, so a player's later runs replace the kept
        // one only when they rank ahead of it.
        const auto [found, added] = best.try_emplace(run.Player, run);
        if (!added && RankOf(run) < RankOf(found->second)) found->second = run;
    }
    std::vector<BulkRuns::Run> ranked;
    for (const auto& [player, run] : best) ranked.push_back(run);
    // The map yields players in no set order; the ranking comes from this sort alone.
    std::sort(ranked.begin(), ranked.end(),
              [](const auto& left, const auto& right) { return RankOf(left) < RankOf(right); });
    return ranked;
}

std::int64_t BruteForceFaster(const std::vector<BulkRuns::Run>& ranked, float score,
                              const Guid& exceptPlayer) {
    // The list holds one run per player, so counting runs counts players. A score equal to the
    // given one is not faster: with bests of 10, 10 and 10.5, a score of 10.5 has two ahead of it
    // and a score of 10 has none.
    return std::count_if(ranked.begin(), ranked.end(), [&](const BulkRuns::Run& run) {
        return run.Score < score && run.Player != exceptPlayer;
    });
}

class TopListsTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return directory.Path() / "service.sqlite3"; }

    void Reopen() {
        // Without this the new store would be built on the file while the old one still had it
        // open.
        store.reset();
        store = std::make_unique<SqliteStore>(File());
    }

    // Players named by number, and their runs, written in bulk.
    void Seed(const std::vector<Guid>& players, const std::vector<BulkRuns::Run>& runs) {
        store.reset();
        {
            // The block ends the bulk writer's life before the store opens the file again. Rows
            // are added to those already there, so a second call can bring runs for players seeded
            // earlier.
            BulkRuns bulk(File());
            for (std::size_t at = 0; at < players.size(); ++at) {
                bulk.AddPlayer(players[at], "player" + std::to_string(at));
            }
            for (const BulkRuns::Run& run : runs) bulk.AddRun(run);
            bulk.Commit();
        }
        Reopen();
    }

    // The store's lists and places equal the brute-force ranking of the same runs.
    void ExpectListsMatch(const std::vector<BulkRuns::Run>& runs, const std::string& board,
                          ListKey list, const std::vector<float>& scores) {
        SCOPED_TRACE(board + " list " + std::to_string(list));
        const std::vector<BulkRuns::Run> expected = BruteForceList(runs, board, list);
        const std::vector<TopRun> listed = store->TopRuns(board, list, 100);
        // A fatal check, because the loop below indexes the expected rows by the store's row
        // count.
        ASSERT_EQ(listed.size(), std::min<std::size_t>(expected.size(), 100));
        for (std::size_t row = 0; row < listed.size(); ++row) {
            EXPECT_EQ(listed[row].RunId, expected[row].Id) << "row " << row;
            EXPECT_EQ(listed[row].Score, expected[row].Score) << "row " << row;
            EXPECT_EQ(listed[row].StartTime, expected[row].Start) << "row " << row;
        }
        for (const float score : scores) {
            // An empty list has no leader to leave out, so both passes then use the default Guid.
            for (const Guid& except : {Guid{}, expected.empty() ? Guid{} : expected[0].Player}) {
                EXPECT_EQ(store->CountPlayersFaster(board, list, score, except, 255),
                          std::min<std::int64_t>(BruteForceFaster(expected, score, except), 255))
                    << "score " << score;
            }
        }
    }

    // Declared before the store, whose initializer already needs the folder's path; it is also
    // destroyed after the store.
    Engine::Testing::TemporaryFolder directory;
    std::unique_ptr<SqliteStore> store = std::make_unique<SqliteStore>(File());
};

TEST_F(TopListsTest, ListsAndPlacesEqualABruteForceRankingAcrossBoardsMonthsAndTies) {
    std::mt19937_64 random(7);
    std::vector<Guid> players(40);
    for (Guid& player : players) player = BulkRuns::Id(random);
    // Month edges on both sides, and few distinct scores, so that ties of score and of start
    // time are common.
    const DateTime starts[] = {At(2023, 12, 31, 23, 59, 59) + TimeSpan(9'999'999), At(2024, 1, 1),
                               At(2024, 1, 15, 12), At(2024, 2, 29, 23, 59, 59), At(2024, 3, 1)};
    // Three entries in five are Valid; the Invalid and New runs must stay out of the lists.
    const Status statuses[] = {Status::Valid, Status::Valid, Status::Valid, Status::Invalid,
                               Status::New};
    const std::string boards[] = {"Level1", "Level2"};
    std::vector<BulkRuns::Run> runs(1500);
    for (BulkRuns::Run& run : runs) {
        run = {BulkRuns::Id(random),
               players[random() % players.size()],
               boards[random() % 2],
               statuses[random() % std::size(statuses)],
               starts[random() % std::size(starts)],
               10.0f + static_cast<float>(random() % 8) * 0.5f};
    }
    Seed(players, runs);
    // Runs judged through the verification queue are listed as they are judged.
    std::vector<BulkRuns::Run> judged(60);
    for (BulkRuns::Run& run : judged) {
        // Scores are 9, 10, 11 or 12. A Valid 9 beats everything in the first batch, which starts
        // at 10, so a verdict has to change Level1's lists.
        run = {BulkRuns::Id(random),
               players[random() % players.size()],
               "Level1",
               Status::Saved,
               starts[random() % std::size(starts)],
               9.0f + static_cast<float>(random() % 4)};
    }
    Seed({}, judged);
    const DateTime now = At(2024, 4, 1);
    while (const auto handedOut =
               store->LeaseOldestUnverified({now, std::chrono::hours(1), 0, 3}).Run) {
        const bool honest = handedOut->Score < 11.5f;
        ASSERT_TRUE(
            store->StoreVerdict(handedOut->Id, honest ? Status::Valid : Status::Invalid, now));
        // Copies the verdict into memory; a run left as Saved would be missing from the expected
        // lists.
        for (BulkRuns::Run& run : judged) {
            if (run.Id == handedOut->Id) run.RunStatus = honest ? Status::Valid : Status::Invalid;
        }
    }
    runs.insert(runs.end(), judged.begin(), judged.end());

    const std::vector<float> scores{9.0f, 10.0f, 10.25f, 11.5f, 13.5f, 14.0f, 100.0f};
    // No run starts in April 2024, so 202404 checks the empty list.
    const auto expectAll = [&] {
        for (const std::string& board : boards) {
            for (const ListKey list : {AllTimeList, 202312, 202401, 202402, 202403, 202404}) {
                ExpectListsMatch(runs, board, list, scores);
            }
        }
    };
    expectAll();

    // A store written before the best-run table existed lists the same runs once reopened.
    store.reset();
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &database), SQLITE_OK);
    // SQLite refuses to drop a column that an index uses, so the index goes before last_use.
    ASSERT_EQ(sqlite3_exec(database,
                           "DROP TRIGGER runs_listed; DROP TABLE best_runs; DROP TABLE mail_queue; "
                           "DROP TABLE list_versions; DROP TABLE mail_sendings; "
                           "DROP INDEX connections_by_last_use; "
                           "ALTER TABLE connections DROP COLUMN last_use; "
                           "PRAGMA user_version = 2;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(database);
    Reopen();
    expectAll();
}

TEST_F(TopListsTest, AMillionRunsOnOneBoardRankAsABruteForceRankingDoes) {
    constexpr int Players = 100'000;
    constexpr int Runs = 1'000'000;
    std::mt19937_64 random(11);
    std::vector<Guid> players(Players);
    for (Guid& player : players) player = BulkRuns::Id(random);
    std::vector<BulkRuns::Run> runs(Runs);
    // Starts cover 90 days, up to the end of 30 March in this leap year, so the three month lists
    // below take in every Valid run.
    const DateTime first = At(2024, 1, 1);
    for (BulkRuns::Run& run : runs) {
        // Hundredths of a second over 50 s: many players share a score.
        run = {BulkRuns::Id(random),
               players[random() % Players],
               "Level1",
               random() % 10 == 0 ? Status::Invalid : Status::Valid,
               first + std::chrono::seconds(random() % (90 * 24 * 3600)),
               20.0f + static_cast<float>(random() % 5000) * 0.01f};
    }
    // In id order the runs' own table grows at its end: the seeding takes half the time.
    std::sort(runs.begin(), runs.end(),
              [](const auto& left, const auto& right) { return left.Id < right.Id; });
    Seed(players, runs);

    // No drawn score is below 20, so 19 and 20 must count nobody, while 45 has far more than 255
    // players ahead and checks the cap.
    const std::vector<float> scores{19.0f, 20.0f, 20.01f, 20.05f, 20.5f, 45.0f};
    for (const ListKey list : {AllTimeList, 202401, 202402, 202403}) {
        ExpectListsMatch(runs, "Level1", list, scores);
    }
}

}  // namespace
