#pragma once

#include "service/storage/SqliteConnection.h"

namespace Orbvale::Service::Storage {

// BEGIN IMMEDIATE on construction (taking the write lock up front, so that a file held by
// another process is found at the start, never halfway), ROLLBACK on destruction unless
// Commit() ran.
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
