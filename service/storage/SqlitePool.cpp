/*
 * Lends out reading connections, taking the one given back last and opening another when none is
 * idle. A lease returns its connection when destroyed, so the pool must outlive its leases.
 */
#include "service/storage/SqlitePool.h"

#include <utility>

namespace Orbvale::Service::Storage {

SqlitePool::SqlitePool(std::filesystem::path databaseFile) : file(std::move(databaseFile)) {}

SqlitePool::Lease SqlitePool::Acquire() {
    {
        const std::lock_guard lock(mutex);
        if (!idle.empty()) {
            std::unique_ptr<SqliteConnection> connection = std::move(idle.back());
            idle.pop_back();
            return Lease(*this, std::move(connection));
        }
    }
    // Opened with the mutex released, so a slow open holds up no other thread.
    return Lease(*this, std::make_unique<SqliteConnection>(file, SqliteConnection::Access::Read));
}

void SqlitePool::Return(std::unique_ptr<SqliteConnection> connection) {
    const std::lock_guard lock(mutex);
    idle.push_back(std::move(connection));
}

}  // namespace Orbvale::Service::Storage
