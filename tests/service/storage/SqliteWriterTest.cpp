/*
 * Tests a writer that gathers writes from several threads into one transaction and still answers
 * each caller for its own operation. HoldWriter keeps the writer busy inside one operation while
 * the test submits others from their own threads; releasing it lets the queued ones run. Results
 * are checked twice: through each caller's future, and through a separate connection that reads
 * what was committed.
 */
#include "engine/support/TemporaryFolder.h"
#include "service/storage/SqliteWriter.h"
#include "service/storage/StorageError.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Orbvale::Service::Storage;
using namespace std::chrono_literals;

class SqliteWriterTest : public ::testing::Test {
protected:
    // The marks the writer has committed, as another connection reads them.
    std::vector<std::string> Committed() {
        // A connection of its own sees committed rows only, so a mark still inside the writer's
        // transaction would not show up.
        SqliteConnection reader(File(), SqliteConnection::Access::Read);
        const auto query = reader.Statement("SELECT name FROM marks ORDER BY name");
        std::vector<std::string> names;
        while (query->Step()) names.push_back(query->Text(0));
        return names;
    }

    static void Mark(SqliteConnection& connection, const std::string& name) {
        // The name is the table's primary key, so marking the same name twice fails inside SQLite.
        const auto insert = connection.Statement("INSERT INTO marks (name) VALUES (?1)");
        insert->Bind(1, std::string_view(name));
        insert->Execute();
    }

    // Holds the writer in an operation until released is set, so that the writes submitted
    // meanwhile gather into the next transaction.
    std::future<void> HoldWriter(std::shared_future<void> released) {
        // The future is captured by value, so each copy shares the same release. The caller must
        // keep the returned future: one from std::async waits in its destructor, which would block
        // before the release.
        auto held = std::async(std::launch::async, [this, released] {
            writer.Write([&](SqliteConnection&) {
                holding = true;
                released.wait();
            });
        });
        while (!holding) std::this_thread::sleep_for(1ms);
        return held;
    }

    std::filesystem::path File() const { return directory.Path() / "writer.sqlite3"; }

    Engine::Testing::TemporaryFolder directory;
    // Set once and not cleared, so HoldWriter waits properly only the first time in a test.
    std::atomic<bool> holding = false;
    // Comes last because its file lies in the folder and its operations use holding; it is also
    // destroyed first.
    SqliteWriter writer{File(), [](SqliteConnection& connection) {
                            connection.ExecuteScript("CREATE TABLE marks (name TEXT PRIMARY KEY)");
                        }};
};

TEST_F(SqliteWriterTest, AFailingOperationIsUndoneAloneAndItsNeighboursCommit) {
    std::promise<void> release;
    auto held = HoldWriter(release.get_future().share());

    // One transaction: a mark, a mark then a failure, a mark then the whole transaction lost
    // (as SQLite does by itself after a full disk), and a mark.
    const struct {
        const char* Name;
        bool Fails;
        bool LosesTheTransaction;
    } operations[] = {
        {"first", false, false},
        {"undone", true, false},
        {"lost", true, true},
        {"last", false, false},
    };
    std::vector<std::future<void>> answers;
    for (const auto& each : operations) {
        answers.push_back(std::async(std::launch::async, [this, &each] {
            writer.Write([&](SqliteConnection& connection) {
                Mark(connection, each.Name);
                // The rollback also takes away the mark of "first", which ran earlier in the same
                // transaction. That caller must still be told of success and its mark be
                // committed, so the writer has to carry the operation out again.
                if (each.LosesTheTransaction) connection.ExecuteScript("ROLLBACK");
                if (each.Fails) throw StorageError(std::string("failed: ") + each.Name);
            });
        }));
        // In this order within the transaction.
        std::this_thread::sleep_for(20ms);
    }
    release.set_value();
    held.get();

    for (std::size_t at = 0; at < answers.size(); ++at) {
        if (operations[at].Fails) {
            EXPECT_THROW(answers[at].get(), StorageError) << operations[at].Name;
        } else {
            EXPECT_NO_THROW(answers[at].get()) << operations[at].Name;
        }
    }
    EXPECT_EQ(Committed(), (std::vector<std::string>{"first", "last"}));

    // A failure of the store's own, the mark already taken, changes nothing either.
    EXPECT_THROW(writer.Write([](SqliteConnection& connection) { Mark(connection, "first"); }),
                 StorageError);
    // The value the operation returns comes back through Write, here 7 after the mark is
    // committed.
    EXPECT_EQ(writer.Write([](SqliteConnection& connection) {
        Mark(connection, "more");
        return 7;
    }),
              7);
    EXPECT_EQ(Committed(), (std::vector<std::string>{"first", "last", "more"}));
}

TEST_F(SqliteWriterTest, AWriteThatWaitedTooLongIsRefusedUnrun) {
    std::promise<void> release;
    auto held = HoldWriter(release.get_future().share());
    std::atomic<bool> ran = false;
    auto late = std::async(std::launch::async, [&] {
        writer.Write([&](SqliteConnection& connection) {
            ran = true;
            Mark(connection, "late");
        });
    });
    // The margin keeps the queued write waiting beyond the limit even if its thread started a
    // little late.
    std::this_thread::sleep_for(SqliteWriter::MaxWait + 200ms);
    release.set_value();
    // The holding operation ran longer than MaxWait itself and still succeeds: the limit is on
    // waiting to start, not on running.
    held.get();
    EXPECT_THROW(late.get(), StorageError);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(Committed().empty());
}

}  // namespace
