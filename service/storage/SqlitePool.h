#pragma once

#include "service/storage/SqliteConnection.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

namespace Orbvale::Service::Storage {

// Connections to one file, one per thread that is using the store at the moment; a thread
// borrows one for an operation and gives it back. SQLite lets readers run beside one writer in
// WAL mode, so borrowers only wait for each other's writes.
class SqlitePool {
public:
    explicit SqlitePool(std::filesystem::path file);

    class Lease {
    public:
        Lease(SqlitePool& pool, std::unique_ptr<SqliteConnection> connection)
            : pool(pool), connection(std::move(connection)) {}
        ~Lease() { pool.Return(std::move(connection)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        SqliteConnection& operator*() const { return *connection; }
        SqliteConnection* operator->() const { return connection.get(); }

    private:
        SqlitePool& pool;
        std::unique_ptr<SqliteConnection> connection;
    };

    Lease Acquire();

private:
    void Return(std::unique_ptr<SqliteConnection> connection);

    std::filesystem::path file;
    std::mutex mutex;
    std::vector<std::unique_ptr<SqliteConnection>> idle;
};

}  // namespace Orbvale::Service::Storage
