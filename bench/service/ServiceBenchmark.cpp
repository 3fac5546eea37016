// Full encrypted round trips against the real orbvale-service process, alone and while 64 slow
// clients and 16 senders of oversized bodies attack it, and the RSA-1024 private-operation rate
// that bounds each of them (every request needs at least one).

#include "leaderboard/records/ClientRequestEnvelope.h"
#include "leaderboard/records/GetPublicTopResult.h"
#include "leaderboard/records/RequestGetTopScoresMessage.h"
#include "leaderboard/records/ResponseEnvelope.h"
#include "leaderboard/records/ResponseStartNewConnectionMessage.h"
#include "service/storage/SqliteStore.h"
#include "storage/BulkRuns.h"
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

// The service as its own process, so that its CPU time can be told apart from the clients'.
class ServiceProcess {
public:
    ServiceProcess() {
        folder = std::filesystem::temp_directory_path() /
                 ("orbvale-service-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "data");
        std::ofstream(folder / "levels") << "1|Level 1|Level1|Track|0|1";
        SeedBoard(folder / "data" / "service.sqlite3");
        const std::string log = (folder / "service.log").string();
        process = ::fork();
        if (process == 0) {
            std::freopen(log.c_str(), "w", stdout);
            const std::string data = (folder / "data").string();
            const std::string levels = (folder / "levels").string();
            // The benchmark's clients all come from one address, far beyond what one player
            // does: their budgets are lifted.
            ::execl(ORBVALE_SERVICE_BINARY, "orbvale-service", "--listen", "127.0.0.1:0",
                    "--data-dir", data.c_str(), "--levels", levels.c_str(), "--threads", "8",
                    "--handshakes-per-minute", "100000", "--rsa-blocks-per-address", "1000000000",
                    "--rsa-blocks-per-connection", "1000000000", "--max-connections-per-address",
                    "1000", "--new-connections-per-minute", "100000", "--verifiers", "0",
                    static_cast<char*>(nullptr));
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

// One game client: its own key pair and connection, one kept-alive HTTP connection.
class Client {
public:
    explicit Client(int port) : http("127.0.0.1", port) {
        http.set_tcp_nodelay(true);
        http.set_keep_alive(true);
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
        const Bytes request = ps::Serialize(Tallyo::Request::ClientRequestEnvelope(
            Tallyo::Request::RequestType::GetTopScores, connection, player,
            channel.EncryptBytes(payload)));
        const Bytes reply = channel.DecryptBytes(Post(request));
        if (work) *work = {payload.size(), reply.size()};
        const auto envelope = ps::Deserialize<Tallyo::ResponseEnvelope>(reply);
        if (!envelope.Success) throw std::runtime_error("GetTopScores was refused");
        return ps::Deserialize<Tallyo::DTO::GetPublicTopResult>(envelope.Data)
            .TallyoPublicResults.size();
    }

private:
    Bytes Post(const Bytes& body) {
        const auto reply =
            http.Put("/Tallyo", std::string(body.begin(), body.end()), "application/octet-stream");
        if (!reply || reply->status != 200) throw std::runtime_error("no reply");
        return {reply->body.begin(), reply->body.end()};
    }

    httplib::Client http;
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

}  // namespace

BENCHMARK_MAIN();
