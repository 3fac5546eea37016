/*
 * Starts three service processes on one PostgreSQL database and checks that clients can treat them
 * as a single service: connections, lists, sign-in limits, saved runs and the handing out of runs
 * to verifiers must hold whichever process answers. SetUp prepares the database, keys and storage
 * secret, and a test then calls StartAll before it creates clients. A typical path is Register,
 * PlayedRuns, Upload and then an administrator's verdict, with the balancer passing successive
 * requests to successive processes.
 */
#include "ServiceFixture.h"
#include "ServiceProcesses.h"
#include "storage/PostgresCluster.h"
#include "storage/StoreBackends.h"

#include <gtest/gtest.h>
#include <openssl/rand.h>

#include <set>

namespace {

using namespace ServiceTests;
using Orbvale::Service::Testing::PostgresCluster;

// Three service processes on one PostgreSQL database, as behind a load balancer: a client whose
// every request goes to the next process in turn.
class ProcessesOnOneDatabase : public ::testing::Test {
protected:
    static constexpr int Processes = 3;

    void SetUp() override {
        // The fixture borrows this pointer. When it is null, GTEST_SKIP leaves SetUp and the test
        // body does not run, so the helpers below can use the cluster without checking it.
        cluster = PostgresCluster::Shared();
        if (!cluster) GTEST_SKIP() << PostgresCluster::Reason();
        url = cluster->NewDatabase();
        Write(folder / "levels", "1|Level 1|Level1|Track|0|1\n2|Level 2|Level2|Track|0|1");
        // The two sides hold crossed halves of the pairs: the services read the local private keys
        // and the remote public key, while the administrator's client gets the remote private keys
        // and the local public key.
        const Com::Quarnel::PackrelToolbox::PackrelToolbox::RSA::KeyPairs pairs(1024);
        Write(folder / "admin.key", pairs.LocalPrivateKeys);
        Write(folder / "admin-client.pub", pairs.RemotePublicKey);
        adminKeys = {pairs.RemotePrivateKeys, pairs.LocalPublicKey};
        // The one storage secret of the deployment.
        Bytes secret(32);
        ASSERT_EQ(RAND_bytes(secret.data(), static_cast<int>(secret.size())), 1);
        Write(folder / "storage.key", secret);
    }

    // The processes share the database, secret, levels, outbox and administrator keys; the data
    // directory and the log are separate for each. The options in extra go to all of them alike,
    // after the common ones.
    void StartAll(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> origins;
        for (int at = 0; at < Processes; ++at) {
            std::vector<std::string> arguments{
                "--data-dir",         (folder / ("process" + std::to_string(at))).string(),
                "--database",         url,
                "--storage-key",      (folder / "storage.key").string(),
                "--levels",           (folder / "levels").string(),
                "--mail-outbox",      (folder / "outbox").string(),
                "--admin-key",        (folder / "admin.key").string(),
                "--admin-client-key", (folder / "admin-client.pub").string(),
                "--verifiers",        "0"};
            arguments.insert(arguments.end(), extra.begin(), extra.end());
            processes.push_back(std::make_unique<ServiceProcess>(
                folder / ("process" + std::to_string(at) + ".log"), arguments));
            origins.push_back(processes.back()->Origin());
        }
        // Built last, because it needs the origin of every process. Its list has the same order as
        // processes, so index 1 means the same process in both.
        balancer = std::make_unique<RoundRobin>(origins);
    }

    // The codes mailed to an address, waiting a little for the first: any process may send it.
    std::vector<std::string> CodesMailedTo(const std::string& email) const {
        // Looks up to 250 times, 20 ms apart, so it gives up after about five seconds with an
        // empty list. It returns as soon as one code is there, and a second one still on its way
        // would be missed.
        for (int look = 0; look < 250; ++look) {
            auto codes = RunningService::CodesInOutbox(folder / "outbox", email);
            if (!codes.empty()) return codes;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return {};
    }

    Tallyo::DTO::Player Register(Device& device, const std::string& name) {
        return device.Register(name,
                               [this](const std::string& email) { return CodesMailedTo(email); });
    }

    // Runs started now, ended after a second of real time with a score of one second, each
    // request of each to the next process.
    std::vector<Tallyo::DTO::GameSession> PlayedRuns(Device& device, const Guid& player,
                                                     int count) {
        // A run that fails to start is reported and left out, so the result can be shorter than
        // count; a caller that indexes into it has to check the size first.
        std::vector<Tallyo::DTO::GameSession> runs;
        for (int at = 0; at < count; ++at) {
            auto run = device.StartRun(player);
            EXPECT_TRUE(run);
            if (run) runs.push_back(*run);
        }
        // All runs are started before this one wait, so 1.1 seconds cover them together, and the
        // score of 1.0 second claimed below stays under the real time that has passed.
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        for (auto& run : runs) {
            run.EndSession(1.0f);
            run.Data = Compressed(Recording(50));
        }
        return runs;
    }

    // Whether the upload of the run was acknowledged as saved.
    static bool Upload(Device& device, const Guid& player, Tallyo::DTO::GameSession& run) {
        // An upload takes two exchanges: the first asks for permission and the second sends the
        // run with the permission it was granted. A refusal or a missing answer at either step
        // gives false, and without permission nothing is sent.
        auto& api = device.Api();
        const auto granted = device.Await(api.OnResponseCanSendSessionMessage,
                                          [&] { api.RequestCanSendGameSession(run, player); });
        if (!granted || !granted->Success()) return false;
        const auto saved = device.Await(api.OnResponseSavedGameSessionMessage, [&] {
            api.RequestSendGameSession(run, player, *granted->SavePermission());
        });
        return saved && saved->Success();
    }

    // The run's status as the database holds it.
    std::string StoredStatus(const Guid& run) const {
        // Reads the row directly, past the services, so a process cannot vouch for its own save.
        // The id is written as a hexadecimal bytea literal, and the status comes back as text.
        return cluster->Query(PostgresCluster::DatabaseOf(url),
                              "SELECT status FROM runs WHERE id = '\\x" +
                                  Orbvale::Service::Testing::Hex(run) + "'::bytea");
    }

    // The temporary stream is closed at the end of the statement, so the file is complete before a
    // process started later reads it.
    static void Write(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
    static void Write(const std::filesystem::path& file, const Bytes& bytes) {
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    PostgresCluster* cluster = nullptr;
    std::string url;
    // Members are destroyed in reverse order: the balancer and the processes go before the folder
    // that holds their data, logs and keys.
    Engine::Testing::TemporaryFolder folder;
    Device::AdminKeys adminKeys;
    std::vector<std::unique_ptr<ServiceProcess>> processes;
    std::unique_ptr<RoundRobin> balancer;
};

TEST_F(ProcessesOnOneDatabase, AnyProcessAnswersAnyRequest) {
    StartAll();
    Device phone(balancer->Url());
    // The connection opened on one process carries the registration to the next and the code,
    // mailed by whichever process sent it, to the third.
    const Tallyo::DTO::Player ada = Register(phone, "ada");
    // Every process keeps its copy of the list.
    for (int at = 0; at < Processes; ++at) EXPECT_TRUE(phone.TopList(ada.PlayerID, 0, 0).empty());

    auto runs = PlayedRuns(phone, ada.PlayerID, 1);
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_TRUE(Upload(phone, ada.PlayerID, runs[0]));
    // Giving the administrator's keys makes this client able to take runs and judge them; the
    // phone has none. The database holds a single run, so the one taken has to be runs[0].
    Device verifier(balancer->Url(), adminKeys);
    const auto taken = verifier.Await(verifier.Api().OnAdminResponseGameSession,
                                      [&] { verifier.Api().AdminGetUnverifiedSession(); });
    ASSERT_TRUE(taken && taken->Success());
    const auto judged = verifier.Await(verifier.Api().OnAdminResponseGameSessionStatusSaved, [&] {
        verifier.Api().AdminVerifyGameSession(runs[0].GameSessionID, Tallyo::DTO::Status::Valid);
    });
    ASSERT_TRUE(judged && judged->Success());

    // Listed through one process, the run is on every process's list at once.
    Device viewer(balancer->Url());
    // Three calls in a row reach the three processes in turn. All of them answered with an empty
    // list earlier, so a process still holding that copy would fail here.
    for (int at = 0; at < Processes; ++at) {
        const auto list = viewer.TopList(ada.PlayerID, 0, 0);
        ASSERT_EQ(list.size(), 1u) << "process " << at;
        EXPECT_EQ(list[0].GameSessionId, runs[0].GameSessionID);
    }
}

TEST_F(ProcessesOnOneDatabase, SignInLimitsHoldAcrossProcesses) {
    // With a limit counted by each process alone, three processes could send six messages in the
    // hour instead of two.
    StartAll({"--mail-per-hour", "2"});
    Device phone(balancer->Url());
    auto& api = phone.Api();
    const auto create = [&](const std::string& name) {
        const auto created = phone.Await(api.OnResponseCreatePlayerMessage, [&] {
            api.RequestNewPlayer(name, "", name + "@example.org");
        });
        return created && created->Success();
    };
    const auto verify = [&](const std::string& code) {
        const auto verified = phone.Await(api.OnResponseGetPlayerMessage, [&] {
            api.RequestVerifyPlayer("ada@example.org", code);
        });
        return verified && verified->Success();
    };
    ASSERT_TRUE(create("ada"));
    const std::vector<std::string> codes = CodesMailedTo("ada@example.org");
    // A single code also shows that one message has been sent so far. The wrong tries use
    // 12345678, or 87654321 if the mailed code happens to be 12345678, so none of them can be
    // right by chance.
    ASSERT_EQ(codes.size(), 1u);
    // Five wrong tries, spread over the processes, lock the code on all of them.
    for (int wrong = 0; wrong < 5; ++wrong)
        EXPECT_FALSE(verify(codes[0] == "12345678" ? "87654321" : "12345678"));
    // Five tries over three processes give no process more than two, so the lock has to come from
    // a count they share. Even the right code is now refused, wherever it is sent.
    for (int at = 0; at < Processes; ++at) EXPECT_FALSE(verify(codes[0]));

    // Two messages an hour in all, however many processes send them.
    EXPECT_TRUE(create("bob"));
    EXPECT_FALSE(create("eve"));
    EXPECT_FALSE(create("joe"));
    EXPECT_EQ(CodesMailedTo("bob@example.org").size(), 1u);
    // Looks once instead of calling CodesMailedTo, which would spend its full five seconds on an
    // outbox that should hold nothing for this address.
    EXPECT_TRUE(RunningService::CodesInOutbox(folder / "outbox", "eve@example.org").empty());
}

TEST_F(ProcessesOnOneDatabase, AProcessKilledAmidSavesLosesNoAcknowledgedSave) {
    StartAll();
    Device phone(balancer->Url());
    const Tallyo::DTO::Player ada = Register(phone, "ada");
    auto runs = PlayedRuns(phone, ada.PlayerID, 40);
    // The kill comes from a second thread so that it lands while the loop below is uploading. An
    // upload cut off by it may fail; the promise under test covers the acknowledged ones.
    std::thread killer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        processes[1]->Kill();
    });
    std::vector<Guid> acknowledged;
    for (auto& run : runs) {
        if (Upload(phone, ada.PlayerID, run)) acknowledged.push_back(run.GameSessionID);
    }
    // Joined before the checks, so the kill has happened by then. Of the 40 uploads, at least 38
    // must have been acknowledged.
    killer.join();
    // The balancer passes the dead process over: nearly every save still gets through.
    EXPECT_GE(acknowledged.size(), runs.size() - 2);
    for (const Guid& run : acknowledged) {
        EXPECT_EQ(StoredStatus(run), std::to_string(static_cast<int>(Tallyo::DTO::Status::Saved)))
            << run.ToString();
    }
}

TEST_F(ProcessesOnOneDatabase, TwoVerifiersOnTwoProcessesNeverJudgeOneRun) {
    StartAll();
    std::set<Guid> uploaded;
    {
        // This client lives in a scope of its own and is gone before the forks below, so the
        // children do not inherit its connection.
        Device phone(balancer->Url());
        const Tallyo::DTO::Player ada = Register(phone, "ada");
        auto runs = PlayedRuns(phone, ada.PlayerID, 16);
        for (auto& run : runs) {
            if (Upload(phone, ada.PlayerID, run)) uploaded.insert(run.GameSessionID);
        }
    }
    ASSERT_EQ(uploaded.size(), 16u);

    // Each verifier is a process of its own with a client of its own, on a service of its own.
    std::vector<std::pair<pid_t, int>> verifiers;
    // Both children are forked before either one's output is read, so they take runs at the same
    // time.
    for (int at = 0; at < 2; ++at) {
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        const std::string service = processes[static_cast<std::size_t>(at)]->Origin() + "/Tallyo";
        // fork copies only the calling thread, so the child creates its client afterwards. It
        // leaves through _exit, which runs no destructors, and so does not tear down its copies of
        // the fixture's processes and folder.
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ends[0]);
            Device verifier(service, adminKeys);
            auto& api = verifier.Api();
            while (true) {
                const auto taken = verifier.Await(api.OnAdminResponseGameSession,
                                                  [&] { api.AdminGetUnverifiedSession(); });
                if (!taken || !taken->Success()) break;
                const Guid id = taken->GameSession()->GameSessionID;
                // The id is reported once the run is taken and before it is judged, so a run
                // handed to both verifiers appears in both outputs. A line is 36 characters and a
                // newline.
                const std::string line = id.ToString() + "\n";
                if (::write(ends[1], line.data(), line.size()) < 0) ::_exit(2);
                verifier.Await(api.OnAdminResponseGameSessionStatusSaved,
                               [&] { api.AdminVerifyGameSession(id, Tallyo::DTO::Status::Valid); });
            }
            ::_exit(0);
        }
        ::close(ends[1]);
        verifiers.emplace_back(child, ends[0]);
    }
    std::vector<Guid> judged;
    for (const auto& [child, output] : verifiers) {
        std::string text;
        char buffer[256];
        // read returns 0 once nobody holds the write end. The parent closes its copy right after
        // each fork, so the second child does not inherit the first one's, and the loop ends when
        // the child exits.
        for (ssize_t got; (got = ::read(output, buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(output);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // Ids start at 0, 37, 74 and so on; an incomplete last line is passed over. The text is
        // gathered first because a 256-byte read can end in the middle of an id.
        for (std::size_t at = 0; at + 36 <= text.size(); at += 37) {
            judged.push_back(Guid::Parse(text.substr(at, 36)));
        }
    }
    // Both checks are needed: a run taken twice would leave the set equal to the uploaded one but
    // make 17 entries instead of 16.
    EXPECT_EQ(judged.size(), uploaded.size());
    EXPECT_EQ(std::set<Guid>(judged.begin(), judged.end()), uploaded);
}

}  // namespace
