/*
 * Tests the parts of the SQLite store that depend on its being a file: which file is to blame when
 * it cannot be opened, how it behaves while another connection holds the write lock, and how an
 * older schema is upgraded. The fixture opens a store in a temporary folder, and the tests then
 * work on the same file from outside, through file ownership, a child process or a raw SQLite
 * connection. A test that changes ownership or schema first closes the fixture's store.
 */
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

// What only the embedded store does: it keeps a file, and opens the files of older services.
namespace {

using namespace Orbvale::Service::Storage;
using Orbvale::Service::Testing::At;

// Serves as both the user id and the group id.
constexpr uid_t Nobody = 65534;

class SqliteStoreTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return directory.Path() / "service.sqlite3"; }

    // Declared before the store, whose initializer needs the folder through File(); members are
    // destroyed in reverse, so the store closes before the folder goes.
    Engine::Testing::TemporaryFolder directory;
    std::unique_ptr<SqliteStore> store = std::make_unique<SqliteStore>(File());
};

// Opens a store on file as the unprivileged user nobody, in a child process; the error it
// reported, or nothing when it opened.
std::optional<std::string> OpenAsNobody(const std::filesystem::path& file) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string message;
        // The group is changed first: once the user id is given up, the process no longer has the
        // right to change its group.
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
        // Leaves without running the exit handlers and static destructors copied from the test
        // program. Status 0 means that the store opened; an empty message that could not be told
        // apart from success otherwise is settled by this status.
        std::_Exit(written && message.empty() ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    std::string message;
    char buffer[512];
    // Reads until end of file, which comes once the child has ended, as the parent has closed its
    // own writing end. Waiting for the child first could hang if a message filled the pipe.
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        message.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal gives an empty message, which still counts as a failure because
    // the optional holds a value.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return std::nullopt;
    return message;
}

TEST_F(SqliteStoreTest, AFileTheStoreCannotWriteIsNamedAtStart) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand the store to another user";
    store.reset();
    // The store's folder and file belong to nobody, but a shared-memory file left behind by
    // another user does not.
    const std::filesystem::path shared = File().string() + "-shm";
    // Made after the store has closed, so this empty file is the test's own and not one in use.
    std::ofstream(shared) << "";
    for (const auto& owned : {directory.Path(), File()}) {
        ASSERT_EQ(::chown(owned.c_str(), Nobody, Nobody), 0);
    }
    ::chmod(directory.Path().c_str(), 0700);
    ::chmod(shared.c_str(), 0644);

    const auto refused = OpenAsNobody(File());
    ASSERT_TRUE(refused);
    // The error has to name the side file, since the database file itself does belong to the user.
    EXPECT_NE(refused->find(shared.string()), std::string::npos) << *refused;

    // With this one owner changed the same call succeeds, which shows that nothing else stood in
    // the way.
    ASSERT_EQ(::chown(shared.c_str(), Nobody, Nobody), 0);
    EXPECT_EQ(OpenAsNobody(File()), std::nullopt);
}

TEST_F(SqliteStoreTest, AFileHeldByAnotherProcessFailsWritesQuicklyAndReadsGoOn) {
    ASSERT_TRUE(store->AddConnection({1, {}, {}, "a", At(2024, 1, 1)}));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would take none until its first write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(store->AddConnection({2, {}, {}, "a", At(2024, 1, 1)}), StorageError);
    // Bounds the wait for the lock, so that a caller is not held up for long by a foreign process.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_TRUE(store->FindConnection(1));

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The refused write left nothing behind, so the same id can be added once the lock is gone.
    EXPECT_FALSE(store->FindConnection(2));
    EXPECT_TRUE(store->AddConnection({2, {}, {}, "a", At(2024, 1, 1)}));
}

// A file as the service before shared top-list versions and the stored sending limit left it:
// opened, it keeps every run and message and takes up the new work.
TEST_F(SqliteStoreTest, AFileOfTheVersionBeforeIsUpgradedWithNothingLost) {
    StoredPlayer ada{Guid::NewGuid(), "ada", "ada@example.org", At(2024, 1, 1),
                     At(2024, 1, 1),  true,  std::nullopt};
    const QueuedMail mail{0, Bytes{7}, At(2024, 1, 1), At(2024, 1, 1, 1), 0};
    ASSERT_EQ(
        store->AddPlayer(ada, "ada", {ada.Id, {}, At(2024, 1, 1), At(2024, 1, 1, 1), 0}, mail),
        LeaderboardStore::AddPlayerResult::Added);
    StoredRun run;
    run.Id = Guid::NewGuid();
    run.PlayerId = ada.Id;
    run.Board = "Level1";
    run.StartTime = At(2024, 1, 1);
    run.RunStatus = Status::Valid;
    run.Score = 20.0f;
    store->AddRun(run);
    // Closed before the tables are changed underneath it; the upgrade can then run when a new
    // store opens the file.
    store.reset();
    {
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &database), SQLITE_OK);
        // Turns the current schema back into version 5: the run is listed by hand, the newer
        // tables and column are dropped, and a trigger that does nothing takes the name
        // runs_listed. The upgrade therefore meets an existing trigger of that name.
        ASSERT_EQ(sqlite3_exec(database,
                               "INSERT INTO best_runs SELECT board, 0, player_id, id, score, "
                               "start_time FROM runs; "
                               "DROP TRIGGER runs_listed; "
                               "DROP TABLE list_versions; DROP TABLE mail_sendings; "
                               "ALTER TABLE mail_queue DROP COLUMN taken_until; "
                               "CREATE TRIGGER runs_listed AFTER UPDATE OF status ON runs "
                               "WHEN 0 BEGIN SELECT 1; END; "
                               "PRAGMA user_version = 5;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(database);
    }

    store = std::make_unique<SqliteStore>(File());
    const auto top = store->TopRuns("Level1", AllTimeList, 10);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].RunId, run.Id);
    // Taking mail needs the dropped taken_until column again, and the message queued before the
    // upgrade must still be there.
    const auto due = store->TakeDueMail(At(2024, 1, 1), At(2024, 1, 1, 0, 5), 10);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].Sealed, Bytes{7});
    EXPECT_TRUE(store->ReserveMailing("ada@example.org", At(2024, 1, 1), {}));
    // The run was listed before versions were kept, and no run has entered the list since, so its
    // version is still 0.
    EXPECT_EQ(store->ListVersion("Level1", AllTimeList), 0);
}

}  // namespace
