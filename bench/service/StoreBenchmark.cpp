// Top list and place reads straight from the store, over one board of a million listed runs.

#include "service/storage/SqliteStore.h"
#include "storage/BulkRuns.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace {

using namespace Orbvale::Service::Storage;
using Orbvale::Service::Testing::BulkRuns;

constexpr int Players = 100'000;
constexpr int Runs = 1'000'000;

// 100,000 players' million runs on one board over three months of 2024, nine in ten listed.
class MillionRunBoard {
public:
    MillionRunBoard()
        : folder(std::filesystem::temp_directory_path() /
                 ("orbvale-store-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder);
        { SqliteStore schema(File()); }
        std::mt19937_64 random(5);
        BulkRuns bulk(File());
        for (int at = 0; at < Players; ++at) {
            players.push_back(BulkRuns::Id(random));
            bulk.AddPlayer(players.back(), "player" + std::to_string(at));
        }
        const DateTime first(2024, 1, 1);
        for (int at = 0; at < Runs; ++at) {
            bulk.AddRun({BulkRuns::Id(random), players[random() % Players], "Level1",
                         random() % 10 == 0 ? Status::Invalid : Status::Valid,
                         first + std::chrono::seconds(random() % (90 * 24 * 3600)),
                         20.0f + static_cast<float>(random() % 5000) * 0.01f});
        }
        bulk.Commit();
        store = std::make_unique<SqliteStore>(File());
    }
    ~MillionRunBoard() {
        store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path File() const { return folder / "service.sqlite3"; }

    std::filesystem::path folder;
    std::vector<Guid> players;
    std::unique_ptr<SqliteStore> store;
};

MillionRunBoard& Board() {
    static MillionRunBoard board;
    return board;
}

// The argument is the list: 0 for all time, else a month.
void BM_TopHundred(benchmark::State& state) {
    SqliteStore& store = *Board().store;
    for (auto _ : state) {
        const auto rows = store.TopRuns("Level1", static_cast<ListKey>(state.range(0)), 100);
        if (rows.size() != 100) state.SkipWithError("the list does not hold 100 rows");
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_TopHundred)
    ->ArgName("list")
    ->Arg(AllTimeList)
    ->Arg(202402)
    ->Unit(benchmark::kMicrosecond);

// The argument is the score in hundredths: a place near the top, and one far beyond the 255
// places counted.
void BM_Place(benchmark::State& state) {
    SqliteStore& store = *Board().store;
    const float score = static_cast<float>(state.range(0)) * 0.01f;
    const Guid& player = Board().players[0];
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            store.CountPlayersFaster("Level1", AllTimeList, score, player, 255));
    }
}
BENCHMARK(BM_Place)->ArgName("score_cs")->Arg(2001)->Arg(4500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
