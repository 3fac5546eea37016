#include "service/storage/SqliteTransaction.h"

#include "service/storage/StorageError.h"

namespace Orbvale::Service::Storage {

SqliteTransaction::SqliteTransaction(SqliteConnection& owner) : connection(owner) {
    connection.Statement("BEGIN IMMEDIATE")->Execute();
}

SqliteTransaction::~SqliteTransaction() {
    if (!open) return;
    try {
        connection.Statement("ROLLBACK")->Execute();
    } catch (const StorageError&) {
        // SQLite has already rolled back a transaction that failed with a full disk or an I/O
        // error; there is nothing left to undo.
    }
}

void SqliteTransaction::Commit() {
    connection.Statement("COMMIT")->Execute();
    open = false;
}

}  // namespace Orbvale::Service::Storage
