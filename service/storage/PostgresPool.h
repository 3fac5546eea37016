#pragma once

#include "service/storage/PostgresConnection.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Orbvale::Service::Storage {

// At most a set number of connections to one database, each lent to one operation at a time.
// Every service process holds a pool of its own, so the server sees processes times the pool's
// size at most. A connection the server dropped is not lent again.
class PostgresPool {
public:
    PostgresPool(std::string url, std::size_t connections, std::chrono::milliseconds wait);

    class Lease {
    public:
        Lease(PostgresPool& pool, std::unique_ptr<PostgresConnection> connection)
            : pool(&pool), connection(std::move(connection)) {}
        ~Lease();
        Lease(Lease&& other) noexcept = default;
        Lease& operator=(Lease&&) = delete;
        Lease(const Lease&) = delete;

        PostgresConnection& operator*() const { return *connection; }
        PostgresConnection* operator->() const { return connection.get(); }

    private:
        PostgresPool* pool;
        std::unique_ptr<PostgresConnection> connection;
    };

    // Throws StorageError when no connection comes free within the wait, so a request on an
    // overloaded database is answered quickly rather than queued without end.
    Lease Acquire();

private:
    void Return(std::unique_ptr<PostgresConnection> connection);

    const std::string url;
    const std::size_t capacity;
    const std::chrono::milliseconds wait;
    std::mutex mutex;
    std::condition_variable returned;
    std::vector<std::unique_ptr<PostgresConnection>> idle;
    // Lent out, or being opened.
    std::size_t busy = 0;
};

}  // namespace Orbvale::Service::Storage
