#pragma once

#include "service/storage/SqliteConnection.h"

namespace Orbvale::Service::Storage {

// BEGIN IMMEDIATE on construction (taking the write lock up front, so two writers never
// deadlock on a lock upgrade), ROLLBACK on destruction unless Commit() ran.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteConnection& connection);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    void Commit();

private:
    SqliteConnection& connection;
    bool open = true;
};

}  // namespace Orbvale::Service::Storage
