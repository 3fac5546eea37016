/*
 * Hands closures from any calling thread to a single writer thread and brings their outcome back.
 * Submit puts a pointer to an Operation on the caller's stack into the queue and sleeps; Serve
 * takes a batch and has CommitGroup run it through RunInSavepoint. The mutex guards the queue, the
 * stop flag and Done, but is not held while SQLite works. An exception left in Failure when Done
 * is set is rethrown in the caller.
 */
#include "service/storage/SqliteWriter.h"

#include "service/storage/SqliteTransaction.h"
#include "service/storage/StorageError.h"

#include <algorithm>
#include <string>

namespace Orbvale::Service::Storage {

SqliteWriter::SqliteWriter(const std::filesystem::path& file,
                           const std::function<void(SqliteConnection&)>& prepare)
    : connection(file, SqliteConnection::Access::Write) {
    prepare(connection);
    // Started last, once prepare has finished with the connection; if prepare throws, there is no
    // thread to join.
    thread = std::thread([this] { Serve(); });
}

SqliteWriter::~SqliteWriter() {
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    queued.notify_one();
    // Serve returns only when the queue is empty, so this waits for the writes still queued.
    thread.join();
}

void SqliteWriter::Submit(std::function<void(SqliteConnection&)> run) {
    Operation operation;
    operation.Run = std::move(run);
    std::unique_lock lock(mutex);
    if (stopping) throw StorageError("The store is closing");
    // Operations already taken into a group no longer count: 1024 can wait while 64 run.
    if (waiting.size() >= QueueCapacity) {
        throw StorageError("The store is busy: " + std::to_string(waiting.size()) +
                           " writes are waiting already");
    }
    operation.Queued = std::chrono::steady_clock::now();
    waiting.push_back(&operation);
    queued.notify_one();
    // The queue holds a pointer into this stack frame, so nothing may leave the function between
    // the push and Done.
    operation.Finished.wait(lock, [&] { return operation.Done; });
    if (operation.Failure) std::rethrow_exception(operation.Failure);
}

void SqliteWriter::Serve() {
    std::unique_lock lock(mutex);
    for (;;) {
        queued.wait(lock, [&] { return stopping || !waiting.empty(); });
        // Woken with an empty queue means stopping; with work left, the loop goes on even then.
        if (waiting.empty()) return;
        // With 100 waiting, the first group takes 64 and the next the other 36.
        const auto taken =
            waiting.begin() + static_cast<std::ptrdiff_t>(std::min(waiting.size(), MaxGroup));
        std::vector<Operation*> group(waiting.begin(), taken);
        waiting.erase(waiting.begin(), taken);
        lock.unlock();
        CommitGroup(group);
        lock.lock();
        // Each caller is woken under the lock: once it sees Done it may return, and its
        // operation, condition variable included, is gone.
        for (Operation* operation : group) {
            operation->Done = true;
            operation->Finished.notify_one();
        }
    }
}

void SqliteWriter::CommitGroup(std::vector<Operation*> group) {
    const auto now = std::chrono::steady_clock::now();
    // Age is judged once, before the first run; exactly 1000 ms still passes, and reruns are not
    // judged again.
    std::erase_if(group, [&](Operation* operation) {
        if (now - operation->Queued <= MaxWait) return false;
        operation->Failure =
            std::make_exception_ptr(StorageError("The store is busy: a write waited longer than " +
                                                 std::to_string(MaxWait.count()) + " ms"));
        return true;
    });
    // Each repeat has one operation fewer, so the loop ends. If B of A, B and C takes the
    // transaction down, A's work is lost with it, and A and C run again.
    while (!group.empty()) {
        try {
            SqliteTransaction transaction(connection);
            const auto lost = std::find_if(group.begin(), group.end(), [&](Operation* operation) {
                return !RunInSavepoint(*operation);
            });
            if (lost != group.end()) {
                // Its failure stands as its answer; the others run again in a new transaction.
                group.erase(lost);
                continue;
            }
            transaction.Commit();
        } catch (...) {
            // No transaction to be had (another process holds the file), or its commit failed:
            // nothing of the group was stored.
            for (Operation* operation : group) {
                // An operation that failed in its own savepoint keeps its own error.
                if (!operation->Failure) operation->Failure = std::current_exception();
            }
        }
        return;
    }
}

bool SqliteWriter::RunInSavepoint(Operation& operation) {
    // A rerun must not answer with the failure of an earlier run.
    operation.Failure = nullptr;
    connection.Statement("SAVEPOINT operation")->Execute();
    try {
        operation.Run(connection);
    } catch (...) {
        operation.Failure = std::current_exception();
        if (!connection.InTransaction()) return false;
        // ROLLBACK TO undoes the work but leaves the savepoint standing; the RELEASE below removes
        // it on both paths. True therefore means that the transaction lives on, not that the
        // operation succeeded.
        connection.Statement("ROLLBACK TO operation")->Execute();
    }
    connection.Statement("RELEASE operation")->Execute();
    return true;
}

}  // namespace Orbvale::Service::Storage
