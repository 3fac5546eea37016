// Full encrypted round trips against the real orbvale-service process, alone and while 64 slow
// clients and 16 senders of oversized bodies attack it, and the RSA-1024 private-operation rate
// that bounds each of them (every request needs at least one); and the same requests spread over
// 1, 2 and 4 service processes on one PostgreSQL database, beside one process on SQLite.

#include "engine/support/TemporaryFolder.h"
#include "leaderboard/records/ClientRequestEnvelope.h"
#include "leaderboard/records/GetPublicTopResult.h"
#include "leaderboard/records/RequestGetTopScoresMessage.h"
#include "leaderboard/records/ResponseEnvelope.h"
#include "leaderboard/records/ResponseStartNewConnectionMessage.h"
#include "service/storage/PostgresStore.h"
#include "service/storage/SqliteStore.h"
#include "storage/BulkRuns.h"
#include "storage/PostgresCluster.h"
#include "toolbox/rsa/RsaCommunication.h"
#include "toolbox/rsa/RsaEncryption.h"
#include "toolbox/serialization/Serialization.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace Tallyo = Com::Quarnel::Tallyo;
namespace ps = Com::Quarnel::PackrelToolbox::Serialization;
using Com::Quarnel::PackrelToolbox::RSA::RsaCommunication;
using Com::Quarnel::PackrelToolbox::RSA::RsaEncryption;
using Orbvale::Service::Testing::BulkRuns;
using Bytes = std::vector<std::uint8_t>;

constexpr int Players = 100'000;
constexpr int Runs = 1'000'000;
constexpr int Clients = 16;

// A million runs of 100,000 players on one board, nine in ten listed, written in bulk.
void SeedBoard(const std::filesystem::path& file) {
    { Orbvale::Service::Storage::SqliteStore schema(file); }
    std::mt19937_64 random(42);
    std::vector<ps::Guid> players;
    BulkRuns bulk(file);
    for (int at = 0; at < Players; ++at) {
        players.push_back(BulkRuns::Id(random));
        bulk.AddPlayer(players.back(), "player" + std::to_string(at));
    }
    const ps::DateTime first(2024, 5, 1);
    for (int at = 0; at < Runs; ++at) {
        bulk.AddRun({BulkRuns::Id(random), players[random() % Players], "Level1",
                     random() % 10 == 0 ? Tallyo::DTO::Status::Invalid : Tallyo::DTO::Status::Valid,
                     first + std::chrono::seconds(random() % (30 * 24 * 3600)),
                     20.0f + static_cast<float>(random() % 18000) * 0.01f});
    }
    bulk.Commit();
}

// A million runs of the same shape in a PostgreSQL database, made by the server itself; the
// database's URL.
std::string SeedPostgresBoard() {
    auto* cluster = Orbvale::Service::Testing::PostgresCluster::Shared();
    if (!cluster) throw std::runtime_error(Orbvale::Service::Testing::PostgresCluster::Reason());
    const std::string url = cluster->NewDatabase();
    { Orbvale::Service::Storage::PostgresStore schema({url}); }
    const std::string first = std::to_string(ps::DateTime(2024, 5, 1).Ticks());
    const std::string database = Orbvale::Service::Testing::PostgresCluster::DatabaseOf(url);
    cluster->Execute(database,
                     "INSERT INTO players (id, user_name, email, created, last_use, verified) "
                     "SELECT decode(md5('p' || n), 'hex'), 'player' || n, "
                     "'player' || n || '@example.org', 0, 0, TRUE "
                     "FROM generate_series(0, " +
                         std::to_string(Players - 1) + ") AS n");
    // Statuses 5 Valid and 4 Invalid, nine in ten listed; scores in hundredths over 180 s.
    cluster->Execute(database,
                     "INSERT INTO runs (id, player_id, connection_id, board, status, start_time, "
                     "score, check_data, region) "
                     "SELECT decode(md5('r' || n), 'hex'), "
                     "decode(md5('p' || (hashint4(n) & 2147483647) % " +
                         std::to_string(Players) +
                         "), 'hex'), 0, 'Level1', CASE WHEN n % 10 = 0 THEN 4 ELSE 5 END, " +
                         first +
                         " + ((hashint4(n + 7) & 2147483647) % 2592000)::BIGINT * 10000000, "
                         "20 + ((hashint4(n + 13) & 2147483647) % 18000) * 0.01, "
                         "decode(md5('c' || n), 'hex'), 0 "
                         "FROM generate_series(0, " +
                         std::to_string(Runs - 1) + ") AS n");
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
// the SQLite file of its folder (seeded first), or on a database that others share.
class ServiceProcess {
public:
    struct Settings {
        std::string Database;
        std::string Threads = "8";
    };

    ServiceProcess() : ServiceProcess(Settings{}) {}
    explicit ServiceProcess(const Settings& settings) {
        static std::atomic<int> started{0};
        folder = std::filesystem::temp_directory_path() /
                 ("orbvale-service-bench-" + std::to_string(::getpid()) + "-" +
                  std::to_string(++started));
        std::filesystem::create_directories(folder / "data");
        std::ofstream(folder / "levels") << "1|Level 1|Level1|Track|0|1";
        if (settings.Database.empty()) SeedBoard(folder / "data" / "service.sqlite3");
        const std::string log = (folder / "service.log").string();
        const std::string key = SharedStorageKey();
        process = ::fork();
        if (process == 0) {
            std::freopen(log.c_str(), "w", stdout);
            const std::string data = (folder / "data").string();
            const std::string levels = (folder / "levels").string();
            // The benchmark's clients all come from one address, far beyond what one player
            // does: their budgets are lifted.
            std::vector<std::string> arguments{"orbvale-service",
                                               "--listen",
                                               "127.0.0.1:0",
                                               "--data-dir",
                                               data,
                                               "--levels",
                                               levels,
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
                                               key};
            if (!settings.Database.empty()) {
                arguments.push_back("--database");
                arguments.push_back(settings.Database);
            }
            std::vector<char*> argv;
            for (std::string& argument : arguments) argv.push_back(argument.data());
            argv.push_back(nullptr);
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

private:
    std::filesystem::path folder;
    pid_t process = 0;
    int port = 0;
};

ServiceProcess& Service() {
    static ServiceProcess service;
    return service;
}

// One game client: its own key pair and connection, one kept-alive HTTP connection to each
// service process, each request to the next of them in turn, as behind a load balancer.
class Client {
public:
    explicit Client(int port) : Client(std::vector<int>{port}) {}
    explicit Client(const std::vector<int>& ports) {
        for (const int port : ports) {
            auto& http =
                services.emplace_back(std::make_unique<httplib::Client>("127.0.0.1", port));
            http->set_tcp_nodelay(true);
            http->set_keep_alive(true);
        }
        const auto reply = Post(ps::Serialize(Tallyo::Request::ClientRequestEnvelope(
            Tallyo::Request::RequestType::StartNewConnectionSession, 0, std::nullopt,
            channel.GetPublicKey())));
        const auto envelope =
            ps::Deserialize<Tallyo::ResponseEnvelope>(channel.DecryptBytes(reply));
        const auto opened =
            ps::Deserialize<Tallyo::MessageData::ResponseStartNewConnectionMessage>(envelope.Data);
        channel.SetRemotePublicKeyInfo(opened.PublicKey);
        connection = opened.ConnectionId;
    }

    // The plain payload the service decrypts and the plain reply it encrypts, for one list.
    struct CryptoWork {
        std::size_t RequestBytes = 0;
        std::size_t ReplyBytes = 0;
    };

    // One GetTopScores round trip, checked; the number of rows.
    std::size_t TopScores(CryptoWork* work = nullptr) {
        const Bytes payload =
            ps::Serialize(Tallyo::Request::RequestGetTopScoresMessage(0, 0, "Level1"));
        const Bytes reply = channel.DecryptBytes(Post(TopScoresRequest(payload)));
        if (work) *work = {payload.size(), reply.size()};
        const auto envelope = ps::Deserialize<Tallyo::ResponseEnvelope>(reply);
        if (!envelope.Success) throw std::runtime_error("GetTopScores was refused");
        return ps::Deserialize<Tallyo::DTO::GetPublicTopResult>(envelope.Data)
            .TallyoPublicResults.size();
    }

    // The service's whole work for a list request, the same request sent again and its sealed
    // reply taken unread, so that the client spends next to nothing: the service's throughput,
    // not the client's, is measured.
    void TopScoresUnread() {
        if (repeated.empty()) {
            repeated = TopScoresRequest(
                ps::Serialize(Tallyo::Request::RequestGetTopScoresMessage(0, 0, "Level1")));
        }
        Post(repeated);
    }

private:
    Bytes TopScoresRequest(const Bytes& payload) {
        return ps::Serialize(Tallyo::Request::ClientRequestEnvelope(
            Tallyo::Request::RequestType::GetTopScores, connection, player,
            channel.EncryptBytes(payload)));
    }

    Bytes Post(const Bytes& body) {
        httplib::Client& http = *services[next++ % services.size()];
        const auto reply =
            http.Put("/Tallyo", std::string(body.begin(), body.end()), "application/octet-stream");
        if (!reply || reply->status != 200) throw std::runtime_error("no reply");
        return {reply->body.begin(), reply->body.end()};
    }

    std::vector<std::unique_ptr<httplib::Client>> services;
    std::size_t next = 0;
    Bytes repeated;
    RsaCommunication channel;
    std::int32_t connection = 0;
    ps::Guid player = ps::Guid::NewGuid();
};

// A TCP connection to the service from a loopback address of its own, so that attackers are
// peers apart from the clients measured.
int Connect(const std::string& from, int port) {
    const int descriptor = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    ::bind(descriptor, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in service{};
    service.sin_family = AF_INET;
    service.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &service.sin_addr);
    ::connect(descriptor, reinterpret_cast<sockaddr*>(&service), sizeof service);
    return descriptor;
}

bool ClosedByService(int descriptor) {
    pollfd ready{descriptor, POLLIN, 0};
    char buffer[1024];
    return ::poll(&ready, 1, 0) > 0 && ::recv(descriptor, buffer, sizeof buffer, MSG_DONTWAIT) <= 0;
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
        std::vector<int> sockets;
        std::vector<std::size_t> sent(static_cast<std::size_t>(count), 0);
        const auto addressOf = [](int i) { return "127.0.0." + std::to_string(10 + i / 16); };
        for (int i = 0; i < count; ++i) sockets.push_back(Connect(addressOf(i), port));
        while (!stopping) {
            for (std::size_t i = 0; i < sockets.size(); ++i) {
                if (ClosedByService(sockets[i]) ||
                    ::send(sockets[i], &request[sent[i] % request.size()], 1, MSG_NOSIGNAL) != 1) {
                    ::close(sockets[i]);
                    sockets[i] = Connect(addressOf(static_cast<int>(i)), port);
                    sent[i] = 0;
                    continue;
                }
                ++sent[i];
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        for (const int each : sockets) ::close(each);
    }

    void Flood(int port) {
        const std::string header =
            "PUT /Tallyo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 4194304\r\n\r\n";
        const std::string chunk(64 * 1024, 'x');
        while (!stopping) {
            const int descriptor = Connect("127.0.0.9", port);
            bool open = ::send(descriptor, header.data(), header.size(), MSG_NOSIGNAL) > 0;
            for (int sent = 0; open && sent < 64 && !stopping; ++sent) {
                open = ::send(descriptor, chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0 &&
                       !ClosedByService(descriptor);
            }
            ::close(descriptor);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    std::atomic<bool> stopping = false;
    std::vector<std::thread> threads;
};

// CPU seconds of the RSA work the service does for one request of this size, done alone: the
// payload's blocks decrypted with the connection's private key, the reply's encrypted with the
// client's public key.
double CryptoSecondsPerRequest(const Client::CryptoWork& work) {
    RsaCommunication service;
    RsaCommunication client;
    service.SetRemotePublicKeyInfo(client.GetPublicKey());
    client.SetRemotePublicKeyInfo(service.GetPublicKey());
    const Bytes request = client.EncryptBytes(Bytes(work.RequestBytes, 0x5A));
    const Bytes reply(work.ReplyBytes, 0x5A);
    const auto cpuNow = [] {
        timespec now{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    };
    const double start = cpuNow();
    int requests = 0;
    while (cpuNow() - start < 1.0) {
        benchmark::DoNotOptimize(service.DecryptBytes(request));
        benchmark::DoNotOptimize(service.EncryptBytes(reply));
        ++requests;
    }
    return (cpuNow() - start) / requests;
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

// The argument is 1 for the run under attack.
void BM_TopScoresRoundTrip(benchmark::State& state) {
    static double serverCpuAtStart = 0;
    static double privateRate = 0;
    static double cryptoPerRequest = 0;
    static std::unique_ptr<Attack> attack;
    if (state.thread_index() == 0) {
        if (privateRate == 0) privateRate = RsaPrivateRate();
        if (cryptoPerRequest == 0) {
            Client::CryptoWork work;
            Client(Service().Port()).TopScores(&work);
            cryptoPerRequest = CryptoSecondsPerRequest(work);
        }
        if (state.range(0) == 1) {
            attack = std::make_unique<Attack>(Service().Port(), 64, 16);
            // Every slow client is connected and every sender pushing before the clock runs.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        serverCpuAtStart = Service().CpuSeconds();
    }
    Client client(Service().Port());
    std::vector<double> latencies;
    latencies.reserve(100000);
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        if (client.TopScores() != 100) state.SkipWithError("the list does not hold 100 rows");
        latencies.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count());
    }
    std::sort(latencies.begin(), latencies.end());
    state.SetItemsProcessed(state.iterations());
    state.counters["p99_ms"] =
        benchmark::Counter(latencies.empty() ? 0 : latencies[latencies.size() * 99 / 100],
                           benchmark::Counter::kAvgThreads);
    if (state.thread_index() == 0) {
        const double serverCpu = Service().CpuSeconds() - serverCpuAtStart;
        const double requests = static_cast<double>(state.iterations()) * state.threads();
        const double perCore = serverCpu > 0 ? requests / serverCpu : 0;
        state.counters["server_req_per_core_s"] = perCore;
        state.counters["rsa_private_per_s"] = privateRate;
        state.counters["ratio_to_bound"] = perCore / privateRate;
        // The share of the service's CPU per request that is the protocol's own cryptography.
        state.counters["crypto_cpu_ratio"] = cryptoPerRequest * perCore;
        attack.reset();
    }
}
// Clients each with a connection of its own, over the board of a million runs.
BENCHMARK(BM_TopScoresRoundTrip)
    ->ArgName("attacked")
    ->Arg(0)
    ->Threads(8)
    ->Threads(32)
    ->Threads(128)
    ->UseRealTime()
    ->MinTime(5.0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TopScoresRoundTrip)
    ->ArgName("attacked")
    ->Arg(1)
    ->Threads(Clients)
    ->UseRealTime()
    ->MinTime(5.0)
    ->Unit(benchmark::kMillisecond);

// The processes of the running scale-out configuration and their ports.
std::vector<std::unique_ptr<ServiceProcess>>& ScaleOutProcesses() {
    static std::vector<std::unique_ptr<ServiceProcess>> processes;
    return processes;
}

constexpr int OnSqlite = 0;
constexpr int OnPostgres = 1;
// Threads each process serves with: a process stands for a machine of its own, so that adding
// processes adds what adding machines would.
constexpr const char* ThreadsPerProcess = "2";

void StartScaleOut(const benchmark::State& state) {
    static const std::string postgres = SeedPostgresBoard();
    auto& processes = ScaleOutProcesses();
    processes.clear();
    for (int at = 0; at < state.range(1); ++at) {
        processes.push_back(std::make_unique<ServiceProcess>(ServiceProcess::Settings{
            state.range(0) == OnPostgres ? postgres : "", ThreadsPerProcess}));
    }
}

void StopScaleOut(const benchmark::State&) {
    ScaleOutProcesses().clear();
}

// List requests from many clients, each request to the next process, over the board of a
// million runs: requests a second and the 99th percentile of their latency.
void BM_ProcessesOnOneStore(benchmark::State& state) {
    std::vector<int> ports;
    for (const auto& process : ScaleOutProcesses()) ports.push_back(process->Port());
    Client client(ports);
    if (client.TopScores() != 100) state.SkipWithError("the list does not hold 100 rows");
    std::vector<double> latencies;
    latencies.reserve(100000);
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        client.TopScoresUnread();
        latencies.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count());
    }
    std::sort(latencies.begin(), latencies.end());
    state.SetItemsProcessed(state.iterations());
    state.counters["p99_ms"] =
        benchmark::Counter(latencies.empty() ? 0 : latencies[latencies.size() * 99 / 100],
                           benchmark::Counter::kAvgThreads);
}
BENCHMARK(BM_ProcessesOnOneStore)
    ->ArgNames({"postgresql", "processes"})
    ->Args({OnSqlite, 1})
    ->Args({OnPostgres, 1})
    ->Args({OnPostgres, 2})
    ->Args({OnPostgres, 4})
    ->Setup(StartScaleOut)
    ->Teardown(StopScaleOut)
    ->Threads(32)
    ->UseRealTime()
    ->MinTime(5.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
