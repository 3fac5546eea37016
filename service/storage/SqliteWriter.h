#pragma once

#include "service/storage/SqliteConnection.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace Orbvale::Service::Storage {

// The one connection that writes to the store's file, and the thread that owns it. Writes from
// any number of threads queue here; the thread takes what has gathered and runs it in one
// transaction, each operation inside a savepoint of its own, so that many operations share one
// synced commit and one that fails is undone alone. Nobody waits on SQLite's locks: a write
// that cannot be taken in time is refused with StorageError at once.
class SqliteWriter {
public:
    // How many operations may wait at once; beyond that a write is refused without waiting.
    static constexpr std::size_t QueueCapacity = 1024;
    // The most operations one transaction holds, so that each stays short.
    static constexpr std::size_t MaxGroup = 64;
    // How long an operation may wait for the writer before it is refused unrun, well within the
    // time after which the game gives up on its request.
    static constexpr std::chrono::milliseconds MaxWait{1000};

    // Opens the file (creating it) and runs prepare on it (the schema, in transactions of its
    // own) before any write is taken. Throws StorageError when either fails.
    SqliteWriter(const std::filesystem::path& file,
                 const std::function<void(SqliteConnection&)>& prepare);
    // Carries out every write already queued, then closes the file.
    ~SqliteWriter();
    SqliteWriter(const SqliteWriter&) = delete;
    SqliteWriter& operator=(const SqliteWriter&) = delete;

    // Runs work on the writing connection as one operation and returns what it returned, once
    // the transaction that holds it is committed and synced. When work throws, the commit fails
    // or the store is too busy, it throws (StorageError for the store's own failures) and the
    // operation has changed nothing. work may run more than once (a neighbour's failure can
    // take the transaction with it); only its last run counts.
    template <class Work>
    std::invoke_result_t<Work&, SqliteConnection&> Write(Work&& work) {
        using Result = std::invoke_result_t<Work&, SqliteConnection&>;
        if constexpr (std::is_void_v<Result>) {
            Submit([&work](SqliteConnection& connection) { work(connection); });
        } else {
            std::optional<Result> result;
            Submit([&work, &result](SqliteConnection& connection) {
                result.reset();
                result.emplace(work(connection));
            });
            return std::move(*result);
        }
    }

private:
    // One caller's write, on the caller's stack while it waits.
    struct Operation {
        std::function<void(SqliteConnection&)> Run;
        std::chrono::steady_clock::time_point Queued;
        std::exception_ptr Failure;
        bool Done = false;
        std::condition_variable Finished;
    };

    void Submit(std::function<void(SqliteConnection&)> run);
    void Serve();
    void CommitGroup(std::vector<Operation*> group);
    // False when the operation's failure took the whole transaction with it.
    bool RunInSavepoint(Operation& operation);

    SqliteConnection connection;
    std::mutex mutex;
    std::condition_variable queued;
    std::deque<Operation*> waiting;
    bool stopping = false;
    std::thread thread;
};

}  // namespace Orbvale::Service::Storage
