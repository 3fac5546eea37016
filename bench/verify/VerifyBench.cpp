// The verifier at work as the service runs it: orbvale-service with one verifier process of the
// game, judging runs that the game recorded from the twelve levels' stored input.
//   BM_VerifierThroughput  runs judged per second by that one process, and the game time they
//                          cover per second of wall time (game_x_real_time) and per second of
//                          the verifier's CPU time (game_x_cpu_time)
//   BM_SaveToListed        from sending a 60 s run's upload to seeing it in the top list, on an
//                          idle service
#include "StoredRunRecording.h"
#include "engine/support/ChildProcess.h"
#include "engine/support/TemporaryFolder.h"
#include "engine/support/TextFile.h"
#include "leaderboard/client/ProcessConnection.h"
#include "leaderboard/client/TallyoApi.h"
#include "leaderboard/records/GameSession.h"
#include "leaderboard/transport/HttpClientWrapper.h"
#include "service/storage/SqliteStore.h"
#include "toolbox/serialization/DateTime.h"
#include "toolbox/serialization/Guid.h"

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace Tallyo = Com::Quarnel::Tallyo;
namespace ps = Com::Quarnel::PackrelToolbox::Serialization;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

using Engine::Testing::ReadText;
using Engine::Testing::TemporaryFolder;
using ServiceTests::StoredRunRecording;

// Each level's stored input played by the game and recorded as it would be uploaded.
const std::vector<StoredRunRecording>& StoredRuns() {
    // Recorded once per process, on the first call, and shared by both benchmarks. The vector does
    // not change afterwards, so pointers to its elements stay valid until the program ends.
    static const std::vector<StoredRunRecording> runs = [] {
        std::vector<StoredRunRecording> recorded;
        for (int level = 1; level <= 12; ++level) {
            recorded.push_back(ServiceTests::RecordStoredRun(ORBVALE_GAME_BINARY, ORBVALE_RUNS_DIR,
                                                             "Level" + std::to_string(level)));
        }
        return recorded;
    }();
    return runs;
}

// SQLITE_TRANSIENT makes SQLite take its own copy during the call, so the bytes of the id need not
// outlive it. The length is fixed at the 16 bytes of a Guid.
void Bind(sqlite3_stmt* statement, int index, const ps::Guid& id) {
    sqlite3_bind_blob(statement, index, id.ToByteArray().data(), 16, SQLITE_TRANSIENT);
}

// Players, and runs on their boards in the given status, written straight into a new store.
struct SeededRun {
    ps::Guid Id;
    ps::Guid Player;
    ps::Guid CheckData;
    // Not owned: points into the vector of StoredRuns(). Seed reads through it without a check, so
    // it must be set by then.
    const StoredRunRecording* Recorded = nullptr;
};

// Opening and closing a SqliteStore first leaves a file with the tables in place, and the rows
// then go in over a plain SQLite connection. Each run gets a player of its own. The service must
// not be running on the file yet, so that it finds all the rows when it starts.
void Seed(const std::filesystem::path& file, const std::vector<SeededRun>& runs, int status) {
    { Orbvale::Service::Storage::SqliteStore schema(file); }
    sqlite3* database = nullptr;
    sqlite3_open(file.c_str(), &database);
    // One transaction around all the inserts, so that they are committed together and not one by
    // one.
    sqlite3_exec(database, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* player = nullptr;
    sqlite3_stmt* run = nullptr;
    sqlite3_prepare_v2(database,
                       "INSERT INTO players (id, user_name, email, created, last_use, verified) "
                       "VALUES (?1, ?2, ?3, 0, 0, 1)",
                       -1, &player, nullptr);
    sqlite3_prepare_v2(database,
                       "INSERT INTO runs (id, player_id, connection_id, board, status, start_time, "
                       "end_time, score, check_data, region, recording) "
                       "VALUES (?1, ?2, 1, ?3, ?4, ?5, ?6, ?7, ?8, 0, ?9)",
                       -1, &run, nullptr);
    // Handed out two minutes ago, so that a run of up to two minutes may be saved now.
    const std::int64_t start = (ps::DateTime::UtcNow() - std::chrono::minutes(2)).Ticks();
    for (std::size_t index = 0; index < runs.size(); ++index) {
        const SeededRun& each = runs[index];
        const std::string name = "player" + std::to_string(index);
        Bind(player, 1, each.Player);
        sqlite3_bind_text(player, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(player, 3, (name + "@example.org").c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(player);
        // A reset makes the statement ready to run again but keeps its bound values, so every
        // parameter has to be bound anew in each round, nulls included.
        sqlite3_reset(player);
        Bind(run, 1, each.Id);
        Bind(run, 2, each.Player);
        sqlite3_bind_text(run, 3, each.Recorded->Level.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(run, 4, status);
        // The index makes the start times distinct and rising by one tick: 48 runs span start to
        // start + 47.
        sqlite3_bind_int64(run, 5, start + static_cast<std::int64_t>(index));
        // Status 0 is a run that was handed out but not yet saved, so it has neither an end time
        // nor a recording. Any other status gets both, with the end time equal to the start time.
        if (status == 0) {
            sqlite3_bind_null(run, 6);
            sqlite3_bind_null(run, 9);
        } else {
            sqlite3_bind_int64(run, 6, start + static_cast<std::int64_t>(index));
            sqlite3_bind_blob(run, 9, each.Recorded->Data.data(),
                              static_cast<int>(each.Recorded->Data.size()), SQLITE_TRANSIENT);
        }
        sqlite3_bind_double(run, 7, each.Recorded->Score);
        Bind(run, 8, each.CheckData);
        sqlite3_step(run);
        sqlite3_reset(run);
    }
    // Both statements must be finalized before the close, since sqlite3_close refuses to close a
    // connection that still has statements.
    sqlite3_finalize(player);
    sqlite3_finalize(run);
    sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(database);
}

// Opens a new read-only connection for each call and returns the status of every run, in no
// promised order. The callers only count, so the order does not matter.
std::vector<int> Statuses(const std::filesystem::path& file) {
    sqlite3* database = nullptr;
    sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READONLY, nullptr);
    // The service may be writing at this moment, so a locked database is retried for up to a
    // second.
    sqlite3_busy_timeout(database, 1000);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(database, "SELECT status FROM runs", -1, &query, nullptr);
    std::vector<int> statuses;
    while (sqlite3_step(query) == SQLITE_ROW) statuses.push_back(sqlite3_column_int(query, 0));
    sqlite3_finalize(query);
    sqlite3_close(database);
    return statuses;
}

// orbvale-service on a seeded store, with one verifier.
class ServiceProcess {
public:
    // Port 0 lets the system pick a free port, which the constructor then learns from the
    // service's log. The store under data must be seeded beforehand, since the service opens it at
    // once.
    explicit ServiceProcess(const TemporaryFolder& folder) {
        log = folder / "service.log";
        process = Engine::Testing::StartProgram(
            {ORBVALE_SERVICE_BINARY, "--listen", "127.0.0.1:0", "--data-dir",
             (folder / "data").string(), "--levels",
             std::string(ORBVALE_CONTENT_DIR) + "/Text/levels", "--verifiers", "1",
             "--verifier-program", ORBVALE_GAME_BINARY},
            log);
        const std::string listening = "on 127.0.0.1:";
        // Waits at most 400 times 10 ms, about four seconds, and stops as soon as a port is known.
        for (int attempt = 0; attempt < 400 && port == 0; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const std::string text = ReadText(log);
            if (const auto at = text.find(listening); at != std::string::npos) {
                port = std::atoi(text.c_str() + at + listening.size());
            }
        }
        if (port == 0) throw std::runtime_error("orbvale-service did not start");
    }
    ~ServiceProcess() {
        ::kill(process, SIGTERM);
        // Waits for the process to be gone. The benchmarks declare the folder before the service,
        // so the folder outlives the process that writes into it.
        Engine::Testing::WaitForExit(process);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/Tallyo"; }

    // CPU seconds (user and system) that the service's verifier process has used so far.
    double VerifierCpuSeconds() const {
        const std::string text = ReadText(log);
        const std::string started = "verifier 1 started, process ";
        // Searches from the end, so that after a restart the newest verifier process is the one
        // measured.
        const auto at = text.rfind(started);
        // No verifier has been started yet, so no CPU time has been used.
        if (at == std::string::npos) return 0;
        const int verifier = std::atoi(text.c_str() + at + started.size());
        const std::string line = ReadText("/proc/" + std::to_string(verifier) + "/stat");
        // Fields after the command name, which is in parentheses: utime is the 12th, stime
        // the 13th.
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::string field;
        double ticks = 0;
        // Reads thirteen fields and adds up just the last two: 150 ticks of user time and 50 of
        // system time make 200, which at 100 ticks per second is 2 seconds.
        for (int index = 1; index <= 13 && fields >> field; ++index) {
            if (index >= 12) ticks += std::stod(field);
        }
        return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }

private:
    std::filesystem::path log;
    pid_t process = 0;
    int port = 0;
};

// Fills a new store with 4 rounds of the 12 recordings, 48 runs in all, starts the service on it
// and polls the store until each run has a verdict. The measured time is set by hand, so seeding
// and start-up stay out of it.
void BM_VerifierThroughput(benchmark::State& state) {
    constexpr int Rounds = 4;
    for (auto _ : state) {
        const TemporaryFolder folder;
        std::vector<SeededRun> runs;
        double gameSeconds = 0;
        for (int round = 0; round < Rounds; ++round) {
            for (const StoredRunRecording& recorded : StoredRuns()) {
                runs.push_back(
                    {ps::Guid::NewGuid(), ps::Guid::NewGuid(), ps::Guid::NewGuid(), &recorded});
                // The score serves as the length of the run in seconds, so the sum is the game
                // time to be judged.
                gameSeconds += recorded.Score;
            }
        }
        std::filesystem::create_directories(folder / "data");
        const auto store = folder / "data" / "service.sqlite3";
        // Status 2 marks the runs as waiting for a verdict. They are in the store before the
        // service starts, so the verifier has its whole queue from the beginning.
        Seed(store, runs, 2);
        const ServiceProcess service(folder);
        // From the first hand-out to the last verdict: the verifier's start-up is not its work.
        std::optional<Clock::time_point> first;
        double cpuAtFirst = 0;
        int judged = 0;
        int valid = 0;
        const auto deadline = Clock::now() + std::chrono::minutes(5);
        while (judged < static_cast<int>(runs.size()) && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            // Every poll reads all the runs again, so the counts start from zero each time.
            judged = 0;
            valid = 0;
            bool started = false;
            for (const int status : Statuses(store)) {
                // Leaving status 2 means handed out, 4 and 5 are verdicts, and 5 alone is valid.
                // Statuses 2, 3, 4 and 5 together give started, judged 2 and valid 1.
                started = started || status != 2;
                judged += status == 4 || status == 5;
                valid += status == 5;
            }
            // Happens once, at the first poll that sees a run leave status 2. Wall clock and CPU
            // time are read together, so that both rates leave out the same start-up.
            if (started && !first) {
                first = Clock::now();
                cpuAtFirst = service.VerifierCpuSeconds();
            }
        }
        if (judged < static_cast<int>(runs.size())) state.SkipWithError("not every run judged");
        const double seconds = std::chrono::duration<double>(Clock::now() - *first).count();
        const double cpu = service.VerifierCpuSeconds() - cpuAtFirst;
        state.SetIterationTime(seconds);
        // Per core: the game time one verifier covers per second of its own CPU time, which a
        // busy machine does not stretch as it stretches the wall clock.
        state.counters["game_x_cpu_time"] = gameSeconds / cpu;
        // 48 runs in 12 seconds would show as 4 runs per second.
        state.counters["runs_per_s"] = runs.size() / seconds;
        state.counters["game_x_real_time"] = gameSeconds / seconds;
        state.counters["valid"] = valid;
        state.counters["runs"] = static_cast<double>(runs.size());
    }
}
// Manual time makes the library use the value from SetIterationTime. One iteration is a whole
// batch of runs with its own service.
BENCHMARK(BM_VerifierThroughput)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// Saves one run per iteration through the client API, in three steps: ask for permission, send the
// recording, then ask for the top list until the run shows up. The service and its store are
// shared by all iterations, so each one needs a run that has not been saved before.
void BM_SaveToListed(benchmark::State& state) {
    constexpr int Saves = 20;
    const StoredRunRecording* level7 = nullptr;
    for (const StoredRunRecording& recorded : StoredRuns()) {
        if (recorded.Level == "Level7") level7 = &recorded;
    }
    const TemporaryFolder folder;
    std::vector<SeededRun> runs;
    for (int save = 0; save < Saves; ++save) {
        runs.push_back({ps::Guid::NewGuid(), ps::Guid::NewGuid(), ps::Guid::NewGuid(), level7});
    }
    std::filesystem::create_directories(folder / "data");
    // Status 0 leaves the recordings out, so that the client can still upload them.
    Seed(folder / "data" / "service.sqlite3", runs, 0);
    const ServiceProcess service(folder);
    // The verifier is up and idle once the service's lists answer.
    std::this_thread::sleep_for(std::chrono::seconds(2));

    // Resets the process-wide connection to an empty one, so that nothing held from before is used
    // with this service.
    Tallyo::ProcessConnection::Instance() = {};
    Com::Quarnel::SharedData::HttpClientWrapper transport;
    // Keeps using transport for its requests, and the same transport delivers the replies below,
    // so it is declared first and outlives the API.
    Tallyo::TallyoApi api(service.Url(), 5000, transport);

    std::size_t next = 0;
    double worst = 0;
    for (auto _ : state) {
        // There are 20 seeded runs for the 10 registered iterations, and a higher iteration count
        // ends here with an error instead of reading past the end.
        if (next == runs.size()) {
            state.SkipWithError("out of seeded runs");
            break;
        }
        const SeededRun& run = runs[next++];
        // Carries the seeded run's id, player and check data, so that it matches the row in the
        // store. The recording stays empty until permission has been given.
        Tallyo::DTO::GameSession session(Bytes{}, Tallyo::DTO::Status::New, run.Id, 1, run.Player,
                                         level7->Level, level7->Score, ps::DateTime::UtcNow(),
                                         ps::DateTime::UtcNow(), 0, run.CheckData);
        std::optional<ps::Guid> permission;
        bool answered = false;
        {
            const auto granted =
                api.OnResponseCanSendSessionMessage.Subscribe([&](const auto& args) {
                    answered = true;
                    permission = args.SavePermission();
                });
            // The reply comes through the handler above, which runs while the loop below
            // dispatches, so the subscription has to be in place before the request goes out.
            api.RequestCanSendGameSession(session, run.Player);
            while (!answered) transport.WaitAndDispatch(std::chrono::milliseconds(50));
        }
        if (!permission) {
            state.SkipWithError("no save permission");
            break;
        }
        session.Data = level7->Data;
        // Taken after the permission step, so the result covers the upload, the verdict and the
        // listing but not the asking.
        const auto started = Clock::now();
        answered = false;
        {
            const auto saved = api.OnResponseSavedGameSessionMessage.Subscribe(
                [&](const auto&) { answered = true; });
            api.RequestSendGameSession(session, run.Player, *permission);
            while (!answered) transport.WaitAndDispatch(std::chrono::milliseconds(50));
        }
        bool listed = false;
        // Asks again as soon as the last reply is in, without a pause. The limit of 30 seconds is
        // checked between requests.
        while (!listed && Clock::now() - started < std::chrono::seconds(30)) {
            answered = false;
            const auto list =
                api.OnResponseGetPublicTopScoresMessage.Subscribe([&](const auto& args) {
                    answered = true;
                    for (const auto& row : args.Results())
                        listed = listed || row.GameSessionId == run.Id;
                });
            api.RequestGetTopResults(run.Player, 0, 0, level7->Level);
            while (!answered) transport.WaitAndDispatch(std::chrono::milliseconds(50));
        }
        if (!listed) {
            state.SkipWithError("the run was never listed");
            break;
        }
        // Ends when the reply that contains the run has been handled, so the precision is about
        // one list request.
        const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        // Keeps the slowest save, since the library reports a mean: times of 0.12, 0.30 and 0.20
        // leave 0.30.
        worst = std::max(worst, seconds);
        state.SetIterationTime(seconds);
        // Idle again before the next save.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    state.counters["run_game_s"] = level7->Score;
    state.counters["worst_s"] = worst;
}
BENCHMARK(BM_SaveToListed)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

// The environment is set before any benchmark runs, because StoredRuns() and ServiceProcess start
// programs that inherit it. The last argument, 1, replaces a value that is already set.
int main(int argc, char** argv) {
    // The game, the service and the service's verifiers all find the content through this.
    ::setenv("ORBVALE_CONTENT_DIR", ORBVALE_CONTENT_DIR, 1);
    // Takes the library's own flags out of argv, so that whatever is left over is unknown and ends
    // the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
