#pragma once

#include "service/storage/SqliteConnection.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

namespace Orbvale::Service::Storage {

// Reading connections to one file, one per thread that is reading at the moment; a thread
// borrows one for a read and gives it back. In WAL mode readers never wait for the writer, nor
// it for them.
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
