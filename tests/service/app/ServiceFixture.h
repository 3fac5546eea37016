#pragma once

#include "Recordings.h"
#include "engine/support/TemporaryFolder.h"
#include "leaderboard/client/ProcessConnection.h"
#include "leaderboard/client/TallyoApi.h"
#include "leaderboard/records/AdminKeyFile.h"
#include "leaderboard/transport/HttpClientWrapper.h"
#include "service/app/Service.h"
#include "storage/PostgresCluster.h"
#include "storage/StoreBackends.h"
#include "toolbox/rsa/KeyPairs.h"
#include "toolbox/serialization/Serialization.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ServiceTests {

namespace Tallyo = Com::Quarnel::Tallyo;
namespace ps = Com::Quarnel::PackrelToolbox::Serialization;
using Bytes = std::vector<std::uint8_t>;
using ps::DateTime;
using ps::Guid;

// The service's clock, moved by the test.
class TestClock : public Orbvale::Service::Handlers::Clock {
public:
    DateTime Now() const override { return DateTime(ticks.load(), ps::DateTimeKind::Utc); }
    void Set(DateTime time) { ticks = time.Ticks(); }
    void Advance(std::chrono::milliseconds by) { ticks += ps::TimeSpan(by).count(); }

private:
    std::atomic<std::int64_t> ticks{
        DateTime(2024, 5, 10, 12, 0, 0, 0, ps::DateTimeKind::Utc).Ticks()};
};

// The real service on 127.0.0.1, on a folder of its own, with an outbox and administrator keys,
// on the test's clock unless it is given another.
class RunningService {
public:
    using Configure = std::function<void(Orbvale::Service::App::ServiceOptions&)>;

    // configure changes the options before the service starts.
    explicit RunningService(Configure configure = {},
                            const Orbvale::Service::Handlers::Clock* otherClock = nullptr)
        : configureOptions(std::move(configure)), serviceClock(otherClock ? otherClock : &clock) {
        if (const char* store = std::getenv("ORBVALE_TEST_STORE");
            store && std::string(store) == "postgresql") {
            database = Cluster().NewDatabase();
        }
        WriteFile(directory.Path() / "levels",
                  "1|Level 1|Level1|Track|0|1\n2|Level 2|Level2|Track|0|1\n3|Menu|Menu|Track|0|0");
        const Com::Quarnel::PackrelToolbox::PackrelToolbox::RSA::KeyPairs pairs(1024);
        WriteFile(directory.Path() / "admin.key", pairs.LocalPrivateKeys);
        WriteFile(directory.Path() / "admin-client.pub", pairs.RemotePublicKey);
        adminKeys = {pairs.RemotePrivateKeys, pairs.LocalPublicKey};
        Start();
    }
    ~RunningService() { Stop(); }

    // The service makes its own administrator keys and runs verifiers of the game.
    static void OwnVerifiers(Orbvale::Service::App::ServiceOptions& options) {
        options.AdminKey.reset();
        options.AdminClientKey.reset();
        options.Verifiers = 1;
        options.VerifierProgram = ORBVALE_GAME_EXECUTABLE;
    }

    void Restart() {
        Stop();
        Start();
    }
    // Away, and back on the same port.
    void Stop() {
        if (!service) return;
        service->Stop();
        serving.join();
        service.reset();
    }
    void Start() {
        Orbvale::Service::App::ServiceOptions options;
        options.Port = port;
        options.DataDirectory = directory.Path() / "data";
        options.Levels = directory.Path() / "levels";
        options.MailOutbox = directory.Path() / "outbox";
        options.AdminKey = directory.Path() / "admin.key";
        options.AdminClientKey = directory.Path() / "admin-client.pub";
        options.WorkerThreads = 4;
        options.Database = database;
        if (configureOptions) configureOptions(options);
        tls = options.TlsCertificate.has_value();
        service = std::make_unique<Orbvale::Service::App::Service>(options, *serviceClock);
        port = service->Bind();
        serving = std::thread([this] { service->Serve(); });
        if (!options.AdminKey) {
            std::ifstream in(options.DataDirectory / "admin" / "verifier.keys");
            adminKeys =
                Tallyo::AdminKeyFile::Parse(std::string{std::istreambuf_iterator<char>(in), {}});
        }
    }

    std::string Origin() const {
        return (tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port);
    }
    std::string Url() const { return Origin() + "/Tallyo"; }
    int Port() const { return port; }
    TestClock& Clock() { return clock; }
    const std::filesystem::path& Data() const { return directory.Path(); }
    // The administrator's own key pair and the service's administrator public key.
    const Bytes& AdminClientKeys() const { return adminKeys.ClientKeys; }
    const Bytes& AdminServicePublicKey() const { return adminKeys.ServicePublicKey; }
    const Tallyo::AdminKeyFile& AdminKeys() const { return adminKeys; }

    // Waits (a few seconds at most) until the store holds no mail due and unsent.
    void AwaitMailSent() const {
        for (int look = 0; look < 250; ++look) {
            const std::string waiting =
                Query("SELECT COUNT(*) FROM mail_queue WHERE sent IS NULL AND next_try <= " +
                      std::to_string(serviceClock->Now().Ticks()));
            if (waiting == "0") return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // Whether the service keeps its data in PostgreSQL: the tests run on both stores, on
    // PostgreSQL when ORBVALE_TEST_STORE is postgresql.
    bool OnPostgres() const { return !database.empty(); }
    // The first value of a query on the service's store, as text; empty when it gives none. The
    // SQL reads the same on both stores, with ids written as Blob gives them.
    std::string Query(const std::string& sql) const {
        if (OnPostgres()) {
            return Cluster().Query(Orbvale::Service::Testing::PostgresCluster::DatabaseOf(database),
                                   sql);
        }
        std::string value;
        sqlite3* file = nullptr;
        sqlite3_open_v2((directory.Path() / "data" / "service.sqlite3").c_str(), &file,
                        SQLITE_OPEN_READONLY, nullptr);
        sqlite3_exec(
            file, sql.c_str(),
            [](void* first, int, char** values, char**) {
                if (values[0]) *static_cast<std::string*>(first) = values[0];
                return 1;
            },
            &value, nullptr);
        sqlite3_close(file);
        return value;
    }
    void Execute(const std::string& sql) const {
        if (OnPostgres()) {
            Cluster().Execute(Orbvale::Service::Testing::PostgresCluster::DatabaseOf(database),
                              sql);
            return;
        }
        sqlite3* file = nullptr;
        sqlite3_open((directory.Path() / "data" / "service.sqlite3").c_str(), &file);
        sqlite3_exec(file, sql.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(file);
    }
    std::string Blob(const Guid& id) const {
        const std::string hex = Orbvale::Service::Testing::Hex(id);
        return OnPostgres() ? "'\\x" + hex + "'::bytea" : "X'" + hex + "'";
    }

    // The verification codes mailed to an address, oldest first, once the mail due is sent.
    std::vector<std::string> CodesMailedTo(const std::string& email) const {
        AwaitMailSent();
        return CodesInOutbox(directory.Path() / "outbox", email);
    }

    // The codes in the messages to email in an outbox folder, oldest first.
    static std::vector<std::string> CodesInOutbox(const std::filesystem::path& outbox,
                                                  const std::string& email) {
        std::vector<std::filesystem::path> files;
        if (!std::filesystem::is_directory(outbox)) return {};
        for (const auto& entry : std::filesystem::directory_iterator(outbox)) {
            if (entry.path().extension() == ".eml") files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        std::vector<std::string> codes;
        for (const auto& file : files) {
            std::ifstream in(file);
            const std::string text{std::istreambuf_iterator<char>(in), {}};
            const std::size_t at = text.find("code is ");
            if (text.find("To: " + email + "\r\n") != std::string::npos &&
                at != std::string::npos) {
                codes.push_back(text.substr(at + 8, 8));
            }
        }
        return codes;
    }

private:
    static void WriteFile(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
    static void WriteFile(const std::filesystem::path& file, const Bytes& bytes) {
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    static Orbvale::Service::Testing::PostgresCluster& Cluster() {
        auto* cluster = Orbvale::Service::Testing::PostgresCluster::Shared();
        if (!cluster)
            throw std::runtime_error(Orbvale::Service::Testing::PostgresCluster::Reason());
        return *cluster;
    }

    Engine::Testing::TemporaryFolder directory;
    std::string database;
    Tallyo::AdminKeyFile adminKeys;
    Configure configureOptions;
    TestClock clock;
    const Orbvale::Service::Handlers::Clock* serviceClock;
    int port = 0;
    bool tls = false;
    std::unique_ptr<Orbvale::Service::App::Service> service;
    std::thread serving;
};

// The game's side: the real client over the real transport. A new device is a new process as
// far as the client can tell: no connection, a fresh key pair.
class Device {
public:
    explicit Device(const RunningService& service) : Device(service.Url()) {}
    explicit Device(const std::string& url) {
        Tallyo::ProcessConnection::Instance() = Tallyo::ProcessConnection{};
        api.emplace(url, 5000, transport);
    }

    // An administrator's device: its own key pair and the service's administrator public key.
    struct AdminKeys {
        Bytes ClientKeys;
        Bytes ServicePublicKey;
    };
    Device(const RunningService& service, const AdminKeys& keys) : Device(service.Url(), keys) {}
    Device(const std::string& url, const AdminKeys& keys) {
        Tallyo::ProcessConnection::Instance() = Tallyo::ProcessConnection{};
        api.emplace(url, 5000, transport, keys.ClientKeys, keys.ServicePublicKey);
    }

    Tallyo::TallyoApi& Api() { return *api; }

    // Sends with send and returns the arguments of the first raise of event; nothing when the
    // client reported no reply instead.
    template <class Args>
    std::optional<Args> Await(Engine::Event<const Args&>& event,
                              const std::function<void()>& send) {
        std::optional<Args> received;
        bool noReply = false;
        const Engine::Subscription onReply =
            event.Subscribe([&](const Args& args) { received.emplace(args); });
        const Engine::Subscription onTimeout =
            api->OnNetworkTimeout.Subscribe([&] { noReply = true; });
        send();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!received && !noReply && std::chrono::steady_clock::now() < deadline) {
            transport.WaitAndDispatch(std::chrono::milliseconds(50));
        }
        return received;
    }

    // Registers and verifies a player with the code from the outbox.
    Tallyo::DTO::Player Register(RunningService& service, const std::string& userName) {
        return Register(userName,
                        [&](const std::string& email) { return service.CodesMailedTo(email); });
    }
    // With the codes mailed to an address from codesMailedTo.
    Tallyo::DTO::Player Register(
        const std::string& userName,
        const std::function<std::vector<std::string>(const std::string&)>& codesMailedTo) {
        const std::string email = userName + "@example.org";
        const auto created = Await(api->OnResponseCreatePlayerMessage,
                                   [&] { api->RequestNewPlayer(userName, "", email); });
        EXPECT_TRUE(created && created->Success());
        const auto verified = Await(api->OnResponseGetPlayerMessage, [&] {
            const auto codes = codesMailedTo(email);
            api->RequestVerifyPlayer(email, codes.empty() ? "" : codes.back());
        });
        EXPECT_TRUE(verified && verified->Success());
        return *verified->Player();
    }

    std::optional<Tallyo::DTO::GameSession> StartRun(const Guid& player,
                                                     const std::string& board = "Level1") {
        const auto started = Await(api->OnResponseNewGameSessionMessage,
                                   [&] { api->RequestStartNewGameSession(board, player); });
        if (!started || !started->Success()) return std::nullopt;
        return started->GameSession();
    }

    // Plays a run of score seconds on the service's clock, then asks to save it and uploads it.
    // The outcome of the upload.
    bool PlayAndUpload(RunningService& service, const Guid& player, float score,
                       const std::string& board = "Level1") {
        auto session = StartRun(player, board);
        if (!session) return false;
        service.Clock().Advance(std::chrono::milliseconds(static_cast<int>(score * 1000) + 3000));
        session->EndSession(score);
        const auto granted = Await(api->OnResponseCanSendSessionMessage,
                                   [&] { api->RequestCanSendGameSession(*session, player); });
        if (!granted || !granted->Success()) return false;
        session->Data = Compressed(Recording(static_cast<int>(score / 0.02f + 0.5f)));
        const auto saved = Await(api->OnResponseSavedGameSessionMessage, [&] {
            api->RequestSendGameSession(*session, player, *granted->SavePermission());
        });
        return saved && saved->Success();
    }

    std::vector<Tallyo::DTO::TallyoPublicResult> TopList(const Guid& player, std::uint8_t month,
                                                         std::int16_t year,
                                                         const std::string& board = "Level1") {
        const auto list = Await(api->OnResponseGetPublicTopScoresMessage,
                                [&] { api->RequestGetTopResults(player, month, year, board); });
        EXPECT_TRUE(list && list->Success());
        return list ? list->Results() : std::vector<Tallyo::DTO::TallyoPublicResult>{};
    }

    // The all-time list once it holds that run (a verifier lists a run some time after its
    // upload), or as it stands after 30 s.
    std::vector<Tallyo::DTO::TallyoPublicResult> AwaitListed(const Guid& player, const Guid& run,
                                                             const std::string& board = "Level1") {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (true) {
            auto listed = TopList(player, 0, 0, board);
            const bool found = std::any_of(listed.begin(), listed.end(), [&](const auto& row) {
                return row.GameSessionId == run;
            });
            if (found || std::chrono::steady_clock::now() >= deadline) return listed;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

private:
    Com::Quarnel::SharedData::HttpClientWrapper transport;
    std::optional<Tallyo::TallyoApi> api;
};

// The administrator's verifier, played by hand: leases each run that waits for a verdict and
// sends the verdict that judge gives it. The runs judged, in the order they were handed out.
inline std::vector<Tallyo::DTO::GameSession> JudgeWaitingRuns(
    const RunningService& service,
    const std::function<Tallyo::DTO::Status(const Tallyo::DTO::GameSession&)>& judge) {
    Device admin(service, {service.AdminClientKeys(), service.AdminServicePublicKey()});
    std::vector<Tallyo::DTO::GameSession> judged;
    while (true) {
        const auto taken = admin.Await(admin.Api().OnAdminResponseGameSession,
                                       [&] { admin.Api().AdminGetUnverifiedSession(); });
        if (!taken || !taken->Success()) break;
        const Tallyo::DTO::GameSession run = *taken->GameSession();
        const auto saved = admin.Await(admin.Api().OnAdminResponseGameSessionStatusSaved, [&] {
            admin.Api().AdminVerifyGameSession(run.GameSessionID, judge(run));
        });
        EXPECT_TRUE(saved && saved->Success());
        judged.push_back(run);
    }
    return judged;
}

inline std::vector<Tallyo::DTO::GameSession> ApproveWaitingRuns(const RunningService& service) {
    return JudgeWaitingRuns(service, [](const auto&) { return Tallyo::DTO::Status::Valid; });
}

}  // namespace ServiceTests
