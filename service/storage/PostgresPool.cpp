/*
 * Lends connections, opening them on demand up to a fixed capacity and keeping returned ones for
 * reuse. The mutex guards the idle list and the busy count, and Lease gives its connection back on
 * destruction.
 */
#include "service/storage/PostgresPool.h"

#include <utility>

namespace Orbvale::Service::Storage {

PostgresPool::PostgresPool(std::string databaseUrl, std::size_t connections,
                           std::chrono::milliseconds longestWait)
    : url(std::move(databaseUrl)), capacity(connections), wait(longestWait) {}

PostgresPool::Lease::~Lease() {
    // A lease that was moved from holds null and returns nothing.
    if (connection) pool->Return(std::move(connection));
}

PostgresPool::Lease PostgresPool::Acquire() {
    {
        std::unique_lock lock(mutex);
        if (!returned.wait_for(lock, wait, [this] { return !idle.empty() || busy < capacity; })) {
            throw StorageError("The database is busy: no connection came free in time");
        }
        // Claims the place before the lock is released, so connecting can happen outside the lock
        // without exceeding the capacity.
        ++busy;
        if (!idle.empty()) {
            std::unique_ptr<PostgresConnection> connection = std::move(idle.back());
            idle.pop_back();
            return Lease(*this, std::move(connection));
        }
    }
    try {
        return Lease(*this, std::make_unique<PostgresConnection>(url));
    } catch (...) {
        const std::lock_guard lock(mutex);
        // Opening failed: the place is freed and a waiter may try.
        --busy;
        returned.notify_one();
        throw;
    }
}

void PostgresPool::Return(std::unique_ptr<PostgresConnection> connection) {
    {
        const std::lock_guard lock(mutex);
        --busy;
        if (connection->IsUsable()) idle.push_back(std::move(connection));
    }
    returned.notify_one();
}

}  // namespace Orbvale::Service::Storage
