// Full encrypted round trips against the real orbvale-service process over a board of a million
// runs: players who start a run, save it and look at the top list, at 8, 32 and 128 clients at
// once; the top list alone while 64 slow clients and 16 senders of oversized bodies attack the
// service; and the RSA-1024 private-operation rate that bounds them all (every request needs at
// least one). Beside each run, the protocol's own cryptography for the same requests, done alone.
// And the same plays spread over 1, 2 and 4 service processes on one PostgreSQL database, each
// request to the next process, beside one process on SQLite.

#include "app/LoopbackSocket.h"
#include "app/RawClient.h"
#include "app/Recordings.h"
#include "engine/support/TemporaryFolder.h"
#include "leaderboard/records/CanSaveSessionResult.h"
#include "leaderboard/records/GameSession.h"
#include "leaderboard/records/GetPublicTopResult.h"
#include "leaderboard/records/RequestGetTopScoresMessage.h"
#include "leaderboard/records/ResponseStartNewGameSessionMessage.h"
#include "leaderboard/records/SaveGameSession.h"
#include "service/storage/PostgresStore.h"
#include "service/storage/SqliteStore.h"
#include "storage/BulkRuns.h"
#include "storage/PostgresCluster.h"
#include "support/BriefFlag.h"
#include "toolbox/rsa/RsaCommunication.h"
#include "toolbox/rsa/RsaEncryption.h"

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using Com::Quarnel::PackrelToolbox::RSA::RsaCommunication;
using Com::Quarnel::PackrelToolbox::RSA::RsaEncryption;
using Orbvale::Service::Testing::BulkRuns;
using ServiceTests::Bytes;
using ServiceTests::Guid;
using ServiceTests::LoopbackSocket;
using ServiceTests::RawClient;
namespace Tallyo = ServiceTests::Tallyo;
namespace ps = ServiceTests::ps;
using RequestType = Tallyo::Request::RequestType;

// --brief (for CI) plays each configuration for a moment over a small board: it shows that every
// benchmark still runs, not how fast.
bool brief = false;

int Players() {
    return brief ? 1'000 : 100'000;
}
int Runs() {
    return brief ? 10'000 : 1'000'000;
}
// How long each configuration plays; the figures want seconds of steady load.
double PlaySeconds() {
    return brief ? 0.2 : 5.0;
}
constexpr int AttackedClients = 16;
constexpr std::string_view Board = "Level1";

// The ids of the seeded players, the first draws of the seeding's generator.
std::vector<Guid> DrawPlayers(std::mt19937_64& random) {
    std::vector<Guid> players;
    for (int at = 0; at < Players(); ++at) players.push_back(BulkRuns::Id(random));
    return players;
}

// A million runs of 100,000 players on one board (fewer when brief), nine in ten listed, written in
// bulk; the players, every one verified.
std::vector<Guid> SeedBoard(const std::filesystem::path& file) {
    { Orbvale::Service::Storage::SqliteStore schema(file); }
    std::mt19937_64 random(42);
    const std::vector<Guid> players = DrawPlayers(random);
    BulkRuns bulk(file);
    for (int at = 0; at < Players(); ++at) {
        bulk.AddPlayer(players[static_cast<std::size_t>(at)], "player" + std::to_string(at));
    }
    const ps::DateTime first(2024, 5, 1);
    for (int at = 0; at < Runs(); ++at) {
        bulk.AddRun({BulkRuns::Id(random), players[random() % static_cast<unsigned>(Players())],
                     std::string(Board),
                     random() % 10 == 0 ? Tallyo::DTO::Status::Invalid : Tallyo::DTO::Status::Valid,
                     first + std::chrono::seconds(random() % (30 * 24 * 3600)),
                     20.0f + static_cast<float>(random() % 18000) * 0.01f});
    }
    bulk.Commit();
    return players;
}

// The same board in a PostgreSQL database of the benchmark's own cluster, the runs made by the
// server itself; the database's URL.
std::string SeedPostgresBoard(const std::vector<Guid>& players) {
    using Orbvale::Service::Testing::PostgresCluster;
    auto* cluster = PostgresCluster::Durable();
    if (!cluster) throw std::runtime_error(PostgresCluster::Reason());
    const std::string url = cluster->NewDatabase();
    { Orbvale::Service::Storage::PostgresStore schema({url}); }
    const std::string database = PostgresCluster::DatabaseOf(url);
    std::string values;
    for (std::size_t at = 0; at < players.size(); ++at) {
        values += (at ? ",('\\x" : "('\\x") + Orbvale::Service::Testing::Hex(players[at]) +
                  "'::bytea,'player" + std::to_string(at) + "')";
    }
    cluster->Execute(database,
                     "INSERT INTO players (id, user_name, email, created, last_use, verified) "
                     "SELECT id, name, name || '@example.org', 0, 0, TRUE FROM (VALUES " +
                         values + ") AS seeded (id, name)");
    // Nine in ten Valid (5), the others Invalid (4), over May 2024, in hundredths over 180 s.
    const std::string first = std::to_string(ps::DateTime(2024, 5, 1).Ticks());
    const auto draw = [](int salt, int range) {
        return "((hashint4(n + " + std::to_string(salt) + ") & 2147483647) % " +
               std::to_string(range) + ")";
    };
    cluster->Execute(
        database,
        "WITH seeded AS (SELECT array_agg(id ORDER BY id) AS ids FROM players) "
        "INSERT INTO runs (id, player_id, connection_id, board, status, start_time, score, "
        "check_data, region) SELECT decode(md5('r' || n), 'hex'), seeded.ids[1 + " +
            draw(0, Players()) + "], 0, 'Level1', CASE WHEN n % 10 = 0 THEN 4 ELSE 5 END, " +
            first + " + " + draw(7, 30 * 24 * 3600) + "::BIGINT * 10000000, 20 + " +
            draw(13, 18000) +
            " * 0.01, decode(md5('c' || n), 'hex'), 0 "
            "FROM generate_series(0, " +
            std::to_string(Runs() - 1) + ") AS n, seeded");
    cluster->Execute(database,
                     "INSERT INTO best_runs (board, list, player_id, run_id, score, start_time) "
                     "SELECT DISTINCT ON (board, list, player_id) board, list, player_id, id, "
                     "score, start_time FROM (SELECT board, 0 AS list, player_id, id, score, "
                     "start_time FROM runs WHERE status = 5 UNION ALL SELECT board, 202405, "
                     "player_id, id, score, start_time FROM runs WHERE status = 5) AS listed "
                     "ORDER BY board, list, player_id, score, start_time, id; ANALYZE");
    return url;
}

// The storage secret every service process of the benchmark shares, as the processes of one
// deployment do.
std::string SharedStorageKey() {
    static const Engine::Testing::TemporaryFolder folder;
    const std::filesystem::path key = folder / "storage.key";
    if (!std::filesystem::exists(key)) std::ofstream(key, std::ios::binary) << std::string(32, 'k');
    return key.string();
}

// The service as its own process, so that its CPU time can be told apart from the clients'. On
// the SQLite file of its folder, seeded first, or on a database that others share.
class ServiceProcess {
public:
    struct Settings {
        std::string Database;
        // A front thread waits while its write is committed with the others gathered
        // meanwhile, so the threads bound how many writes share a commit: 32 of them for up to
        // 128 clients.
        std::string Threads = "32";
    };

    ServiceProcess() : ServiceProcess(Settings{}) {}
    explicit ServiceProcess(const Settings& settings) {
        static std::atomic<int> started{0};
        folder = std::filesystem::temp_directory_path() /
                 ("orbvale-service-bench-" + std::to_string(::getpid()) + "-" +
                  std::to_string(++started));
        std::filesystem::create_directories(folder / "data");
        std::ofstream(folder / "levels") << "1|Level 1|Level1|Track|0|1";
        if (settings.Database.empty()) players = SeedBoard(folder / "data" / "service.sqlite3");
        const std::string log = (folder / "service.log").string();
        // The benchmark's clients all come from one address, far beyond what one player does:
        // their budgets are lifted. Made before the fork: the child only calls exec.
        std::vector<std::string> arguments{"orbvale-service",
                                           "--listen",
                                           "127.0.0.1:0",
                                           "--data-dir",
                                           (folder / "data").string(),
                                           "--levels",
                                           (folder / "levels").string(),
                                           "--threads",
                                           settings.Threads,
                                           "--handshakes-per-minute",
                                           "100000",
                                           "--rsa-blocks-per-address",
                                           "1000000000",
                                           "--rsa-blocks-per-connection",
                                           "1000000000",
                                           "--max-connections-per-address",
                                           "1000",
                                           "--new-connections-per-minute",
                                           "100000",
                                           "--verifiers",
                                           "0",
                                           "--storage-key",
                                           SharedStorageKey()};
        if (!settings.Database.empty()) {
            arguments.push_back("--database");
            arguments.push_back(settings.Database);
        }
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        process = ::fork();
        if (process == 0) {
            std::freopen(log.c_str(), "w", stdout);
            ::execv(ORBVALE_SERVICE_BINARY, argv.data());
            std::_Exit(127);
        }
        const std::string listening = "on 127.0.0.1:";
        for (int attempt = 0; attempt < 1200 && port == 0; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            std::ifstream in(log);
            const std::string text{std::istreambuf_iterator<char>(in), {}};
            if (const auto at = text.find(listening); at != std::string::npos) {
                port = std::atoi(text.c_str() + at + listening.size());
            }
        }
        if (port == 0) throw std::runtime_error("orbvale-service did not start");
    }
    ~ServiceProcess() {
        ::kill(process, SIGTERM);
        ::waitpid(process, nullptr, 0);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    int Port() const { return port; }
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port); }
    // The seeded players, verified.
    const std::vector<Guid>& SeededPlayers() const { return players; }

    // User and system CPU seconds the service has used so far.
    double CpuSeconds() const {
        std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
        const std::string text{std::istreambuf_iterator<char>(stat), {}};
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        long user = 0;
        long system = 0;
        for (int index = 3; fields >> field; ++index) {
            if (index == 14) user = std::stol(field);
            if (index == 15) {
                system = std::stol(field);
                break;
            }
        }
        return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }

    // How much the service has logged so far, to read what it logs after.
    std::uintmax_t LogSize() const { return std::filesystem::file_size(folder / "service.log"); }

    // How long the service took over each request it logged after from (a size LogSize gave),
    // in milliseconds, as its request log says: from a front thread taking up the request until
    // its reply was handed back.
    std::vector<double> RequestMillisecondsSince(std::uintmax_t from) const {
        std::ifstream log(folder / "service.log");
        log.seekg(static_cast<std::streamoff>(from));
        std::vector<double> taken;
        for (std::string line; std::getline(log, line);) {
            const auto end = line.rfind(" ms");
            if (end == std::string::npos || end + 3 != line.size()) continue;
            const auto start = line.rfind(' ', end - 1);
            taken.push_back(std::atof(line.c_str() + start + 1));
        }
        return taken;
    }

    // Waits until the service has gone quiet (its pool of connection key pairs made up again
    // after the handshakes), so that no earlier work is counted in a measurement.
    void AwaitQuiet() const {
        for (double before = CpuSeconds();;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const double now = CpuSeconds();
            if (now - before < 0.01) return;
            before = now;
        }
    }

private:
    std::filesystem::path folder;
    pid_t process = 0;
    int port = 0;
    std::vector<Guid> players;
};

ServiceProcess& Service() {
    static ServiceProcess service;
    return service;
}

// The plain payload the service decrypts and the plain reply it encrypts, for one request.
struct CryptoWork {
    std::size_t RequestBytes = 0;
    std::size_t ReplyBytes = 0;
};

// One game: a seeded player on a connection of its own, on one kept-alive HTTP connection.
// Every request is checked and timed.
class Game {
public:
    explicit Game(const Guid& player)
        : Game(std::vector<std::string>{Service().Origin()}, player) {}
    Game(const std::vector<std::string>& services, const Guid& player)
        : client(services), player(player) {
        if (!client.Handshake().Succeeded()) throw std::runtime_error("the handshake failed");
    }

    // Starts a run, asks to save it, uploads it and reads the top list, as a player does after
    // each try of a level. Unless opened, the two replies the game has no use for are left
    // sealed: what a client spends on them is not the service's throughput.
    void Play(bool opened = true) {
        Tallyo::DTO::GameSession run =
            *Read<Tallyo::MessageData::ResponseStartNewGameSessionMessage>(
                 RequestType::StartNewGameSession, Bytes(Board.begin(), Board.end()))
                 .GameSession;
        run.EndSession(RunSeconds);
        const auto granted = Read<Tallyo::DTO::CanSaveSessionResult>(
            RequestType::CanSendGameSession, ps::Serialize(run));
        run.Data = Upload();
        const Bytes save =
            ps::Serialize(Tallyo::Request::SaveGameSession(run, granted.SavePermission));
        if (opened) {
            Send(RequestType::SaveGameSession, save);
            TopScores();
            return;
        }
        SendUnopened(RequestType::SaveGameSession, save);
        SendUnopened(
            RequestType::GetTopScores,
            ps::Serialize(Tallyo::Request::RequestGetTopScoresMessage(0, 0, std::string(Board))));
    }

    void TopScores() {
        const auto list = Read<Tallyo::DTO::GetPublicTopResult>(
            RequestType::GetTopScores,
            ps::Serialize(Tallyo::Request::RequestGetTopScoresMessage(0, 0, std::string(Board))));
        if (list.TallyoPublicResults.size() != 100) {
            throw std::runtime_error("the list does not hold 100 rows");
        }
    }

    // Each request's round trip so far, in milliseconds: from sending it until its reply is in,
    // without the client's own work on either side.
    const std::vector<double>& Latencies() const { return latencies; }
    void ClearLatencies() { latencies.clear(); }
    // What the last requests sent and received, one entry per request.
    const std::vector<CryptoWork>& LastWork() const { return work; }
    void ClearWork() { work.clear(); }

private:
    // A run of half a second: short enough for the service's clock (a run takes no less time
    // than it claims) from the start of the run to the request to save it.
    static constexpr float RunSeconds = 0.5f;

    static const Bytes& Upload() {
        static const Bytes recording = ServiceTests::Compressed(ServiceTests::Recording(25));
        return recording;
    }

    RawClient::Reply Send(RequestType type, const Bytes& payload) {
        RawClient::Reply reply = client.Send(type, payload, player);
        latencies.push_back(std::chrono::duration<double, std::milli>(reply.RoundTrip).count());
        work.push_back({payload.size(), reply.PlainBytes});
        if (!reply.Succeeded()) {
            throw std::runtime_error("request " + std::to_string(static_cast<int>(type)) +
                                     " was refused, error " +
                                     std::to_string(static_cast<int>(reply.Error())));
        }
        return reply;
    }
    void SendUnopened(RequestType type, const Bytes& payload) {
        const RawClient::Reply reply = client.SendUnopened(type, payload, player);
        latencies.push_back(std::chrono::duration<double, std::milli>(reply.RoundTrip).count());
        if (reply.Status != 200) {
            throw std::runtime_error("request " + std::to_string(static_cast<int>(type)) +
                                     " got HTTP status " + std::to_string(reply.Status));
        }
    }
    template <class Record>
    Record Read(RequestType type, const Bytes& payload) {
        return ps::Deserialize<Record>(Send(type, payload).Envelope->Data);
    }

    RawClient client;
    Guid player;
    std::vector<double> latencies;
    std::vector<CryptoWork> work;
};

// The games measured, kept across runs: one connection each, made before the clock runs.
std::vector<std::unique_ptr<Game>>& Games() {
    static std::vector<std::unique_ptr<Game>> games;
    return games;
}

void ConnectGames(const benchmark::State& state) {
    auto& games = Games();
    while (games.size() < static_cast<std::size_t>(state.threads())) {
        games.push_back(std::make_unique<Game>(Service().SeededPlayers()[games.size()]));
    }
    for (auto& game : games) game->ClearLatencies();
    Service().AwaitQuiet();
}

// While it lives: slow clients that send a request a byte every 100 ms (opening a new
// connection whenever the service closes one), 16 per address, and senders that announce a
// 4 MiB body, push it as fast as the service takes it and, refused, try again 10 ms later.
class Attack {
public:
    Attack(int port, int slowClients, int oversizedSenders) {
        threads.emplace_back([this, port, slowClients] { Trickle(port, slowClients); });
        for (int i = 0; i < oversizedSenders; ++i) {
            threads.emplace_back([this, port] { Flood(port); });
        }
    }
    ~Attack() {
        stopping = true;
        for (auto& thread : threads) thread.join();
    }

private:
    void Trickle(int port, int count) {
        const std::string request =
            "PUT /Tallyo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100000\r\n\r\n" +
            std::string(100000, 'x');
        const auto addressOf = [](int i) { return "127.0.0." + std::to_string(10 + i / 16); };
        std::vector<std::unique_ptr<LoopbackSocket>> sockets;
        std::vector<std::size_t> sent(static_cast<std::size_t>(count), 0);
        for (int i = 0; i < count; ++i) {
            sockets.push_back(std::make_unique<LoopbackSocket>(addressOf(i), port));
        }
        while (!stopping) {
            for (std::size_t i = 0; i < sockets.size(); ++i) {
                if (sockets[i]->Closed() || !sockets[i]->Send(std::string_view(request).substr(
                                                sent[i] % request.size(), 1))) {
                    sockets[i] =
                        std::make_unique<LoopbackSocket>(addressOf(static_cast<int>(i)), port);
                    sent[i] = 0;
                    continue;
                }
                ++sent[i];
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    void Flood(int port) {
        const std::string header =
            "PUT /Tallyo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 4194304\r\n\r\n";
        const std::string chunk(64 * 1024, 'x');
        while (!stopping) {
            LoopbackSocket sender("127.0.0.9", port);
            bool open = sender.Send(header);
            for (int sent = 0; open && sent < 64 && !stopping; ++sent) {
                open = sender.Send(chunk) && !sender.Closed();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    std::atomic<bool> stopping = false;
    std::vector<std::thread> threads;
};

// CPU seconds of the RSA work the service does for these requests, done alone: each payload's
// blocks decrypted with the connection's private key, each reply's encrypted with the client's
// public key.
double CryptoSeconds(const std::vector<CryptoWork>& requests) {
    RsaCommunication service;
    RsaCommunication client;
    service.SetRemotePublicKeyInfo(client.GetPublicKey());
    client.SetRemotePublicKeyInfo(service.GetPublicKey());
    std::vector<std::pair<Bytes, Bytes>> sealedAndPlain;
    for (const CryptoWork& each : requests) {
        sealedAndPlain.emplace_back(client.EncryptBytes(Bytes(each.RequestBytes, 0x5A)),
                                    Bytes(each.ReplyBytes, 0x5A));
    }
    const auto cpuNow = [] {
        timespec now{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    };
    const double start = cpuNow();
    int rounds = 0;
    while (cpuNow() - start < 1.0) {
        for (const auto& [sealed, plain] : sealedAndPlain) {
            benchmark::DoNotOptimize(service.DecryptBytes(sealed));
            benchmark::DoNotOptimize(service.EncryptBytes(plain));
        }
        ++rounds;
    }
    return (cpuNow() - start) / rounds;
}

// Private operations per second of one core, as the service does them: one 128-byte block.
double RsaPrivateRate() {
    const RsaEncryption key;
    const Bytes block = key.Encrypt(Bytes(117, 0x5A));
    const auto start = std::chrono::steady_clock::now();
    int operations = 0;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) {
        benchmark::DoNotOptimize(key.Decrypt(block));
        ++operations;
    }
    return operations /
           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_RsaPrivateOperation(benchmark::State& state) {
    const RsaEncryption key;
    const Bytes block = key.Encrypt(Bytes(117, 0x5A));
    for (auto _ : state) benchmark::DoNotOptimize(key.Decrypt(block));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RsaPrivateOperation)->Unit(benchmark::kMicrosecond);

double Percentile99(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() * 99 / 100];
}

// What one iteration of a game does: a whole play, a play whose replies the game has no use
// for are left sealed, or a look at the list alone.
enum class Iteration { Play, PlayUnopened, List };

// The service processes the measured games play on.
struct Deployment {
    std::vector<std::unique_ptr<Game>>& Games;
    std::vector<const ServiceProcess*> Processes;

    double CpuSeconds() const {
        double seconds = 0;
        for (const ServiceProcess* process : Processes) seconds += process->CpuSeconds();
        return seconds;
    }
    std::vector<std::uintmax_t> LogSizes() const {
        std::vector<std::uintmax_t> sizes;
        for (const ServiceProcess* process : Processes) sizes.push_back(process->LogSize());
        return sizes;
    }
    std::vector<double> RequestMillisecondsSince(const std::vector<std::uintmax_t>& from) const {
        std::vector<double> all;
        for (std::size_t at = 0; at < Processes.size(); ++at) {
            const auto each = Processes[at]->RequestMillisecondsSince(from[at]);
            all.insert(all.end(), each.begin(), each.end());
        }
        return all;
    }
};

Deployment OneProcess() {
    return {Games(), {&Service()}};
}

// Runs the iterations on this thread's game and sets the counters: iterations and requests a
// second, the 99th percentile of single requests across all threads (round trips, and the
// service's own time), the service's CPU per iteration and the share of it that is the
// protocol's own cryptography.
void MeasureRoundTrips(benchmark::State& state, Iteration iteration,
                       const Deployment& deployment = OneProcess()) {
    static double privateRate = 0;
    static double serverCpuAtStart = 0;
    static std::vector<std::uintmax_t> logAtStart;
    static std::chrono::steady_clock::time_point startedAt;
    static std::vector<double> allLatencies;
    static std::mutex latenciesMutex;
    static std::atomic<int> threadsDone = 0;
    Game& game = *deployment.Games[static_cast<std::size_t>(state.thread_index())];
    const auto play = [&] {
        iteration == Iteration::List ? game.TopScores() : game.Play(iteration == Iteration::Play);
    };
    if (state.thread_index() == 0) {
        if (privateRate == 0) privateRate = RsaPrivateRate();
        allLatencies.clear();
        threadsDone = 0;
        // No thread starts its loop before every thread is at it, this one included.
        serverCpuAtStart = deployment.CpuSeconds();
        logAtStart = deployment.LogSizes();
        startedAt = std::chrono::steady_clock::now();
    }
    for (auto _ : state) {
        game.ClearWork();
        try {
            play();
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
    // Every thread has left its loop here.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt).count();
    const double serverCpu = deployment.CpuSeconds() - serverCpuAtStart;
    {
        const std::lock_guard lock(latenciesMutex);
        allLatencies.insert(allLatencies.end(), game.Latencies().begin(), game.Latencies().end());
    }
    ++threadsDone;
    // Each thread's counters are summed: one thread alone sets them, once all are in.
    if (state.thread_index() != 0) return;
    while (threadsDone < state.threads()) std::this_thread::yield();
    const double iterations = static_cast<double>(state.iterations()) * state.threads();
    const std::vector<double> serviceTimes = deployment.RequestMillisecondsSince(logAtStart);
    if (iteration == Iteration::PlayUnopened) {
        // One play more with every reply opened, for the sizes of what the service sealed.
        game.ClearWork();
        game.Play(true);
    }
    // The same requests' cryptography alone, in the same state of the machine.
    const double cryptoPerIteration = CryptoSeconds(game.LastWork());
    state.counters["iterations_per_s"] = iterations / seconds;
    state.counters["requests_per_s"] = static_cast<double>(allLatencies.size()) / seconds;
    state.counters["p99_ms"] = Percentile99(allLatencies);
    // The same requests as the service itself timed them, without the wait for a front thread
    // or for the clients' own share of the machine.
    state.counters["service_p99_ms"] = Percentile99(serviceTimes);
    state.counters["service_cpu_ms"] = serverCpu * 1000 / iterations;
    state.counters["rsa_private_per_s"] = privateRate;
    // The share of the service's CPU per iteration that is the protocol's own cryptography.
    state.counters["crypto_cpu_ratio"] =
        serverCpu > 0 ? cryptoPerIteration * iterations / serverCpu : 0;
}

// Games that play and look at the list, one a thread, each with a connection of its own, over
// the board of a million runs.
void BM_PlayAndList(benchmark::State& state) {
    MeasureRoundTrips(state, Iteration::Play);
}

// The top list alone, while slow clients and senders of oversized bodies attack the service.
std::unique_ptr<Attack>& RunningAttack() {
    static std::unique_ptr<Attack> attack;
    return attack;
}

void StartAttack(const benchmark::State& state) {
    ConnectGames(state);
    RunningAttack() = std::make_unique<Attack>(Service().Port(), 64, 16);
    // Every slow client is connected and every sender pushing before the clock runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

void StopAttack(const benchmark::State&) {
    RunningAttack().reset();
}

void BM_TopScoresUnderAttack(benchmark::State& state) {
    MeasureRoundTrips(state, Iteration::List);
}

// The service processes of the scale-out run, and the games that play on them.
std::vector<std::unique_ptr<ServiceProcess>>& ScaleOutProcesses() {
    static std::vector<std::unique_ptr<ServiceProcess>> processes;
    return processes;
}
std::vector<std::unique_ptr<Game>>& ScaleOutGames() {
    static std::vector<std::unique_ptr<Game>> games;
    return games;
}

constexpr int OnSqlite = 0;
constexpr int OnPostgres = 1;
// Each process stands for a machine of its own: a few threads, so that adding processes adds
// what adding machines would.
constexpr const char* ThreadsPerProcess = "4";

void StartProcesses(const benchmark::State& state) {
    static const std::vector<Guid> players = [] {
        std::mt19937_64 random(42);
        return DrawPlayers(random);
    }();
    static const std::string postgres = SeedPostgresBoard(players);
    auto& games = ScaleOutGames();
    auto& processes = ScaleOutProcesses();
    games.clear();
    processes.clear();
    std::vector<std::string> origins;
    for (int at = 0; at < state.range(1); ++at) {
        processes.push_back(std::make_unique<ServiceProcess>(ServiceProcess::Settings{
            state.range(0) == OnPostgres ? postgres : "", ThreadsPerProcess}));
        origins.push_back(processes.back()->Origin());
    }
    for (int at = 0; at < state.threads(); ++at) {
        games.push_back(std::make_unique<Game>(origins, players[static_cast<std::size_t>(at)]));
    }
    for (const auto& process : processes) process->AwaitQuiet();
}

void StopProcesses(const benchmark::State&) {
    ScaleOutGames().clear();
    ScaleOutProcesses().clear();
}

// Games that play and look at the list as above, each request to the next service process:
// one process on SQLite, and 1, 2 and 4 processes on one PostgreSQL database.
void BM_ProcessesOnOneStore(benchmark::State& state) {
    Deployment deployment{ScaleOutGames(), {}};
    for (const auto& process : ScaleOutProcesses()) deployment.Processes.push_back(process.get());
    MeasureRoundTrips(state, Iteration::PlayUnopened, deployment);
}

// The timed runs take their length from --brief, which is known only once main runs.
void RegisterTimedBenchmarks() {
    benchmark::RegisterBenchmark("BM_PlayAndList", BM_PlayAndList)
        ->Setup(ConnectGames)
        ->Threads(8)
        ->Threads(32)
        ->Threads(128)
        ->UseRealTime()
        ->MinTime(PlaySeconds())
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_TopScoresUnderAttack", BM_TopScoresUnderAttack)
        ->Setup(StartAttack)
        ->Teardown(StopAttack)
        ->Threads(AttackedClients)
        ->UseRealTime()
        ->MinTime(PlaySeconds())
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ProcessesOnOneStore", BM_ProcessesOnOneStore)
        ->ArgNames({"postgresql", "processes"})
        ->Args({OnSqlite, 1})
        ->Args({OnPostgres, 1})
        ->Args({OnPostgres, 2})
        ->Args({OnPostgres, 4})
        ->Setup(StartProcesses)
        ->Teardown(StopProcesses)
        ->Threads(32)
        ->UseRealTime()
        ->MinTime(PlaySeconds())
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    brief = Orbvale::Bench::TakeBriefFlag(argc, argv);
    RegisterTimedBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
