#include "engine/support/TemporaryFolder.h"
#include "service/storage/SqliteStore.h"
#include "service/storage/StorageError.h"
#include "storage/StoreTimes.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Orbvale::Service::Storage;

constexpr uid_t Nobody = 65534;
using enum LeaderboardStore::SaveResult;

using Orbvale::Service::Testing::At;

// A queued message, sealed as far as the store can tell, good for an hour.
QueuedMail Mail(DateTime queued) {
    return {0, Bytes{7, 7}, queued, queued + std::chrono::hours(1), 0};
}

class SqliteStoreTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return directory.Path() / "service.sqlite3"; }

    void Reopen() { store = std::make_unique<SqliteStore>(File()); }

    StoredPlayer AddPlayer(const std::string& name) {
        StoredPlayer player{Guid::NewGuid(), name, name + "@example.org", At(2024, 1, 1),
                            At(2024, 1, 1),  true, std::nullopt};
        StoredCode code{player.Id, {}, At(2024, 1, 1), At(2024, 1, 1, 1), 0};
        EXPECT_EQ(store->AddPlayer(player, name, code, Mail(At(2024, 1, 1))),
                  LeaderboardStore::AddPlayerResult::Added);
        return player;
    }

    // A run handed out at start and, unless status is New, uploaded with the given score.
    Guid AddRun(const StoredPlayer& player, float score, DateTime start,
                Status status = Status::Saved, const std::string& board = "Level1") {
        StoredRun run;
        run.Id = Guid::NewGuid();
        run.PlayerId = player.Id;
        run.ConnectionId = 7;
        run.Board = board;
        run.StartTime = start;
        store->AddRun(run);
        if (status == Status::New) return run.Id;
        const Guid permission = Guid::NewGuid();
        store->GrantSavePermission({permission, run.Id, score, false});
        EXPECT_EQ(store->SaveRun(permission, run.Id, start, Bytes{1, 2, 3}), Saved);
        if (status != Status::Saved) PutStatus(run.Id, status);
        return run.Id;
    }

    // Puts a run straight into a status, as the verification queue would have.
    void PutStatus(const Guid& run, Status status) {
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &database), SQLITE_OK);
        sqlite3_stmt* update = nullptr;
        sqlite3_prepare_v2(database, "UPDATE runs SET status = ?2 WHERE id = ?1", -1, &update,
                           nullptr);
        const auto id = run.ToByteArray();
        sqlite3_bind_blob(update, 1, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(update, 2, static_cast<int>(status));
        EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
        sqlite3_finalize(update);
        sqlite3_close(database);
    }

    // Leases for a minute plus a tenth of the claimed time, three hand-outs at most.
    VerificationHandOut Lease(DateTime now) {
        return store->LeaseOldestUnverified({now, std::chrono::seconds(60), 0.1, 3});
    }

    Engine::Testing::TemporaryFolder directory;
    std::unique_ptr<SqliteStore> store = std::make_unique<SqliteStore>(File());
};

TEST_F(SqliteStoreTest, EverythingSurvivesReopening) {
    const StoredPlayer player = AddPlayer("ada");
    const Guid leased = AddRun(player, 10.0f, At(2024, 2, 1));
    const Guid run = AddRun(player, 12.5f, At(2024, 3, 1));
    ASSERT_TRUE(store->AddConnection({41, Bytes{1, 2}, Bytes{3, 4}, "127.0.0.1", At(2024, 3, 1)}));
    ASSERT_EQ(Lease(At(2024, 3, 2)).Run->Id, leased);
    Reopen();

    const auto connection = store->FindConnection(41);
    ASSERT_TRUE(connection);
    EXPECT_EQ(connection->SealedServerKeys, (Bytes{3, 4}));
    EXPECT_EQ(store->FindPlayerByEmail("ada@example.org")->Id, player.Id);
    const auto stored = store->FindRun(run, true);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->RunStatus, Status::Saved);
    EXPECT_FLOAT_EQ(stored->Score, 12.5f);
    EXPECT_EQ(stored->Recording, (Bytes{1, 2, 3}));
    EXPECT_TRUE(store->FindRun(run, false)->Recording.empty());
    // The queue is as it was: the leased run stays leased until its lease ends.
    EXPECT_EQ(store->FindRun(leased, false)->RunStatus, Status::Verifying);
    EXPECT_EQ(Lease(At(2024, 3, 2)).Run->Id, run);
    EXPECT_EQ(Lease(At(2024, 3, 2, 1)).Run->Id, leased);
}

TEST_F(SqliteStoreTest, TakenIdsEmailsAndNamesAreRefused) {
    AddPlayer("ada");
    ASSERT_TRUE(store->AddConnection({5, {}, {}, "a", At(2024, 1, 1)}));
    EXPECT_FALSE(store->AddConnection({5, {}, {}, "b", At(2024, 1, 1)}));
    EXPECT_EQ(store->FindConnection(5)->IpAddress, "a");

    StoredPlayer sameEmail{Guid::NewGuid(), "bob", "ada@example.org", {}, {}, false, {}};
    StoredPlayer sameName{Guid::NewGuid(), "ada", "bob@example.org", {}, {}, false, {}};
    EXPECT_EQ(store->AddPlayer(sameEmail, "bob", {sameEmail.Id, {}, {}, {}, 0}, Mail({})),
              LeaderboardStore::AddPlayerResult::EmailTaken);
    EXPECT_EQ(store->AddPlayer(sameName, "ada", {sameName.Id, {}, {}, {}, 0}, Mail({})),
              LeaderboardStore::AddPlayerResult::UserNameTaken);
    // A name that differs only in its folded key is as taken as the same name.
    StoredPlayer lookAlike{Guid::NewGuid(), "ADA", "eve@example.org", {}, {}, false, {}};
    EXPECT_EQ(store->AddPlayer(lookAlike, "ada", {lookAlike.Id, {}, {}, {}, 0}, Mail({})),
              LeaderboardStore::AddPlayerResult::UserNameTaken);
    EXPECT_FALSE(store->FindPlayer(sameEmail.Id));
    EXPECT_FALSE(store->FindPlayer(lookAlike.Id));
}

TEST_F(SqliteStoreTest, MailIsQueuedWithItsCodeAndTriedUntilSent) {
    const StoredPlayer ada = AddPlayer("ada");
    // A refused registration queues nothing.
    StoredPlayer again{Guid::NewGuid(), "eve", "ada@example.org", {}, {}, false, {}};
    store->AddPlayer(again, "eve", {again.Id, {}, {}, {}, 0}, Mail(At(2024, 1, 1)));
    store->PutCode({ada.Id, {}, At(2024, 1, 2), At(2024, 1, 2, 1), 0}, Mail(At(2024, 1, 2)));
    Reopen();

    EXPECT_EQ(store->DueMail(At(2023, 12, 31), 10).size(), 0u);
    const auto due = store->DueMail(At(2024, 1, 2), 10);
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].Sealed, (Bytes{7, 7}));
    EXPECT_EQ(due[0].Expires, At(2024, 1, 1, 1));
    store->MarkMailSent(due[0].Id, At(2024, 1, 2));
    store->PostponeMail(due[1].Id, At(2024, 1, 3));
    EXPECT_EQ(store->DueMail(At(2024, 1, 2, 23), 10).size(), 0u);
    const auto retried = store->DueMail(At(2024, 1, 3), 10);
    ASSERT_EQ(retried.size(), 1u);
    EXPECT_EQ(retried[0].Tries, 1);
    store->DropMail(retried[0].Id);
    EXPECT_EQ(store->DueMail(At(2025, 1, 1), 10).size(), 0u);
}

TEST_F(SqliteStoreTest, ConnectionsLastUsedBeforeTheCutoffAreRemovedInBatches) {
    for (std::int32_t id = 1; id <= 5; ++id) {
        ASSERT_TRUE(store->AddConnection({id, {}, {}, "a", At(2024, 1, id)}));
    }
    store->TouchConnection(1, At(2024, 2, 1));
    // A touch never moves the last use back.
    store->TouchConnection(5, At(2024, 1, 1));
    EXPECT_EQ(store->RemoveConnectionsUnusedSince(At(2024, 1, 5), 2).size(), 2u);
    EXPECT_EQ(store->RemoveConnectionsUnusedSince(At(2024, 1, 5), 2), std::vector<std::int32_t>{4});
    EXPECT_TRUE(store->RemoveConnectionsUnusedSince(At(2024, 1, 5), 2).empty());
    EXPECT_TRUE(store->FindConnection(1));
    EXPECT_TRUE(store->FindConnection(5));
    EXPECT_FALSE(store->FindConnection(2));
}

TEST_F(SqliteStoreTest, HostileTextIsStoredAsData) {
    const StoredPlayer player = AddPlayer("x'); DROP TABLE players; --");
    EXPECT_EQ(store->FindPlayerByNameKey("x'); DROP TABLE players; --")->Id, player.Id);
    EXPECT_FALSE(store->FindPlayerByNameKey("' OR '1'='1"));
}

TEST_F(SqliteStoreTest, CodeTriesAreCountedPerCodeAndAcrossCodes) {
    using CodeTry = LeaderboardStore::CodeTry;
    const LeaderboardStore::CodeTryLimits limits{3, 5, std::chrono::hours(1)};
    const StoredPlayer player = AddPlayer("ada");
    StoredCode::Digest right{};
    right[0] = 9;
    const StoredCode::Digest wrong{};
    const DateTime now = At(2024, 1, 1, 0);
    store->PutCode({player.Id, right, now, now + std::chrono::minutes(30), 0}, Mail(now));

    // The code's own limit: the right code after it is refused, uncompared.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(store->TryCode(player.Id, wrong, now, limits), CodeTry::Wrong);
    EXPECT_EQ(store->TryCode(player.Id, right, now, limits), CodeTry::Refused);

    // A new code gets tries of its own but no new budget: one is left of five this hour.
    store->PutCode({player.Id, right, now, now + std::chrono::minutes(30), 0}, Mail(now));
    EXPECT_EQ(store->TryCode(player.Id, wrong, now, limits), CodeTry::Wrong);
    EXPECT_EQ(store->TryCode(player.Id, right, now, limits), CodeTry::Refused);
    EXPECT_EQ(store->FindCode(player.Id)->WrongTries, 1);

    // The next hour's budget: an expired code is refused, the live right one taken once.
    const DateTime later = now + std::chrono::minutes(61);
    EXPECT_EQ(store->TryCode(player.Id, right, later, limits), CodeTry::Refused);
    store->PutCode({player.Id, right, later, later + std::chrono::minutes(30), 0}, Mail(later));
    EXPECT_EQ(store->TryCode(player.Id, right, later, limits), CodeTry::Accepted);
    EXPECT_EQ(store->TryCode(player.Id, right, later, limits), CodeTry::Refused);
    EXPECT_FALSE(store->FindCode(player.Id));
    EXPECT_EQ(store->FindPlayer(player.Id)->LastUse, later);
}

TEST_F(SqliteStoreTest, PermissionsAreSingleUseAndANewGrantReplacesTheOld) {
    const StoredPlayer player = AddPlayer("ada");
    const Guid run = AddRun(player, 0, At(2024, 1, 1), Status::New);
    const Guid first = Guid::NewGuid();
    const Guid second = Guid::NewGuid();
    store->GrantSavePermission({first, run, 10.0f, false});
    store->GrantSavePermission({second, run, 11.0f, false});
    EXPECT_FALSE(store->FindSavePermission(first));
    EXPECT_EQ(store->SaveRun(first, run, At(2024, 1, 1), Bytes{1}), Refused);
    EXPECT_EQ(store->SaveRun(second, Guid::NewGuid(), At(2024, 1, 1), Bytes{1}), Refused);

    EXPECT_EQ(store->SaveRun(second, run, At(2024, 1, 1), Bytes{1}), Saved);
    EXPECT_TRUE(store->FindSavePermission(second)->Used);
    // The same upload again is told it was saved; anything else with the used permission is
    // refused, and nothing changes either way.
    EXPECT_EQ(store->SaveRun(second, run, At(2024, 1, 2), Bytes{1}), SavedBefore);
    EXPECT_EQ(store->SaveRun(second, run, At(2024, 1, 2), Bytes{2}), Refused);
    EXPECT_EQ(store->SaveRun(second, Guid::NewGuid(), At(2024, 1, 2), Bytes{1}), Refused);
    const auto saved = store->FindRun(run, true);
    EXPECT_FLOAT_EQ(saved->Score, 11.0f);
    EXPECT_EQ(saved->Recording, Bytes{1});
    EXPECT_EQ(saved->EndTime, At(2024, 1, 1));
}

TEST_F(SqliteStoreTest, TopListsHoldEachPlayersBestValidRunFastestFirst) {
    const StoredPlayer ada = AddPlayer("ada");
    const StoredPlayer bob = AddPlayer("bob");
    const StoredPlayer eve = AddPlayer("eve");
    const Guid adaBest = AddRun(ada, 20.0f, At(2024, 1, 31, 23), Status::Valid);
    AddRun(ada, 25.0f, At(2024, 2, 1), Status::Valid);
    const Guid bobBest = AddRun(bob, 21.0f, At(2024, 2, 2), Status::Valid);
    // Runs without a verdict, or found dishonest, are neither listed nor counted for places.
    AddRun(bob, 5.0f, At(2024, 2, 3), Status::Invalid);
    AddRun(eve, 1.0f, At(2024, 2, 3), Status::New);
    AddRun(eve, 18.0f, At(2024, 2, 4), Status::Verifying);
    AddRun(eve, 19.0f, At(2024, 2, 4), Status::Saved);
    const Guid eveBest = AddRun(eve, 22.0f, At(2024, 2, 4), Status::Valid);
    AddRun(eve, 2.0f, At(2024, 2, 4), Status::Valid, "Level2");

    const auto all = store->TopRuns("Level1", AllTimeList, 100);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].RunId, adaBest);
    EXPECT_EQ(all[0].UserName, "ada");
    EXPECT_EQ(all[1].RunId, bobBest);
    EXPECT_EQ(all[2].RunId, eveBest);
    EXPECT_EQ(store->TopRuns("Level1", AllTimeList, 2).size(), 2u);

    // February: ada's January best no longer counts, her slower February run does.
    const auto february = store->TopRuns("Level1", 202402, 100);
    ASSERT_EQ(february.size(), 3u);
    EXPECT_EQ(february[0].RunId, bobBest);
    EXPECT_FLOAT_EQ(february[2].Score, 25.0f);

    EXPECT_EQ(store->CountPlayersFaster("Level1", AllTimeList, 21.5f, Guid::NewGuid(), 255), 2);
    EXPECT_EQ(store->CountPlayersFaster("Level1", AllTimeList, 21.5f, Guid::NewGuid(), 1), 1);
    EXPECT_EQ(store->CountPlayersFaster("Level1", AllTimeList, 21.5f, ada.Id, 255), 1);
    EXPECT_EQ(store->CountPlayersFaster("Level1", AllTimeList, 20.0f, bob.Id, 255), 0);
}

TEST_F(SqliteStoreTest, VerificationLeasesTheOldestUploadAndTakesVerdictsOnlyWhileLeased) {
    const StoredPlayer ada = AddPlayer("ada");
    const Guid later = AddRun(ada, 3.0f, At(2024, 1, 2));
    const Guid older = AddRun(ada, 40.0f, At(2024, 1, 1));
    const Guid notUploaded = AddRun(ada, 1.0f, At(2023, 1, 1), Status::New);
    const DateTime now = At(2024, 2, 1);
    const auto after = [&](double seconds) {
        return now + std::chrono::duration_cast<TimeSpan>(std::chrono::duration<double>(seconds));
    };

    const auto first = Lease(now).Run;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Id, older);
    EXPECT_EQ(first->RunStatus, Status::Verifying);
    EXPECT_EQ(first->Recording, (Bytes{1, 2, 3}));
    EXPECT_EQ(Lease(now).Run->Id, later);
    EXPECT_FALSE(Lease(now).Run);

    // The later run's lease (60.3 s) ends first; the older one's lasts 64 s.
    EXPECT_EQ(store->StoreVerdict(later, Status::Valid, after(60.2))->RunStatus, Status::Valid);
    EXPECT_FALSE(store->StoreVerdict(later, Status::Invalid, after(60.2)));
    EXPECT_FALSE(Lease(after(63.9)).Run);
    const auto again = Lease(after(64.1)).Run;
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Id, older);
    // A verdict that comes after the lease it was given under ended is too late.
    EXPECT_FALSE(store->StoreVerdict(older, Status::Valid, after(64.1 + 64.1)));
    EXPECT_EQ(store->FindRun(older, false)->RunStatus, Status::Verifying);

    EXPECT_FALSE(store->StoreVerdict(notUploaded, Status::Valid, now));
    EXPECT_FALSE(store->StoreVerdict(Guid::NewGuid(), Status::Valid, now));
    EXPECT_EQ(store->FindRun(notUploaded, false)->RunStatus, Status::New);
}

TEST_F(SqliteStoreTest, ARunNoVerifierEverAnswersForIsJudgedInvalid) {
    const StoredPlayer ada = AddPlayer("ada");
    const Guid stuck = AddRun(ada, 5.0f, At(2024, 1, 1));
    const Guid next = AddRun(ada, 5.0f, At(2024, 1, 2));
    for (int handOut = 0; handOut < 3; ++handOut) {
        const VerificationHandOut given = Lease(At(2024, 2, 1, handOut));
        ASSERT_TRUE(given.Run);
        EXPECT_EQ(given.Run->Id, stuck);
        EXPECT_TRUE(given.GivenUp.empty());
    }
    // A run waiting in the queue, leased to nobody, takes no verdict either.
    EXPECT_FALSE(store->StoreVerdict(next, Status::Valid, At(2024, 2, 1, 3)));
    const VerificationHandOut last = Lease(At(2024, 2, 1, 3));
    EXPECT_EQ(last.GivenUp, std::vector<Guid>{stuck});
    ASSERT_TRUE(last.Run);
    EXPECT_EQ(last.Run->Id, next);
    EXPECT_EQ(store->FindRun(stuck, false)->RunStatus, Status::Invalid);
}

TEST_F(SqliteStoreTest, ManyPlayersSavingAtOnceAreAllStored) {
    constexpr int Players = 16;
    constexpr int RunsEach = 20;
    std::vector<StoredPlayer> players;
    for (char name = 'a'; name < 'a' + Players; ++name) players.push_back(AddPlayer({name}));
    std::vector<std::vector<Guid>> saved(Players);
    std::vector<std::thread> threads;
    for (int at = 0; at < Players; ++at) {
        threads.emplace_back([&, at] {
            for (int run = 0; run < RunsEach; ++run) {
                saved[at].push_back(AddRun(players[at], 10.0f + run, At(2024, 2, 1)));
            }
        });
    }
    for (auto& thread : threads) thread.join();
    Reopen();
    for (const auto& runs : saved) {
        ASSERT_EQ(runs.size(), static_cast<std::size_t>(RunsEach));
        for (const Guid& run : runs) {
            const auto stored = store->FindRun(run, true);
            ASSERT_TRUE(stored);
            EXPECT_EQ(stored->RunStatus, Status::Saved);
            EXPECT_EQ(stored->Recording, (Bytes{1, 2, 3}));
        }
    }
}

TEST_F(SqliteStoreTest, AFileHeldByAnotherProcessFailsWritesQuicklyAndReadsGoOn) {
    ASSERT_TRUE(store->AddConnection({1, {}, {}, "a", At(2024, 1, 1)}));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(store->AddConnection({2, {}, {}, "a", At(2024, 1, 1)}), StorageError);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_TRUE(store->FindConnection(1));

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_FALSE(store->FindConnection(2));
    EXPECT_TRUE(store->AddConnection({2, {}, {}, "a", At(2024, 1, 1)}));
}

TEST_F(SqliteStoreTest, FileFromANewerSchemaIsRefused) {
    store.reset();
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &database), SQLITE_OK);
    sqlite3_exec(database, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
    sqlite3_close(database);
    EXPECT_THROW(Reopen(), StorageError);
}

// Opens a store on file as the unprivileged user nobody, in a child process; the error it
// reported, or nothing when it opened.
std::optional<std::string> OpenAsNobody(const std::filesystem::path& file) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string message;
        if (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0) {
            message = "cannot become nobody";
        } else {
            try {
                SqliteStore opened(file);
            } catch (const StorageError& error) {
                message = error.what();
            }
        }
        const bool written = ::write(pipeEnds[1], message.data(), message.size()) ==
                             static_cast<ssize_t>(message.size());
        std::_Exit(written && message.empty() ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    std::string message;
    char buffer[512];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        message.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return std::nullopt;
    return message;
}

TEST_F(SqliteStoreTest, AFileTheStoreCannotWriteIsNamedAtStart) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand the store to another user";
    store.reset();
    // The store's folder and file belong to nobody, but a shared-memory file left behind by
    // another user does not.
    const std::filesystem::path shared = File().string() + "-shm";
    std::ofstream(shared) << "";
    for (const auto& owned : {directory.Path(), File()}) {
        ASSERT_EQ(::chown(owned.c_str(), Nobody, Nobody), 0);
    }
    ::chmod(directory.Path().c_str(), 0700);
    ::chmod(shared.c_str(), 0644);

    const auto refused = OpenAsNobody(File());
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find(shared.string()), std::string::npos) << *refused;

    ASSERT_EQ(::chown(shared.c_str(), Nobody, Nobody), 0);
    EXPECT_EQ(OpenAsNobody(File()), std::nullopt);
}

}  // namespace
