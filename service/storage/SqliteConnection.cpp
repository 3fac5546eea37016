#include "service/storage/SqliteConnection.h"

#include "service/storage/StorageError.h"

#include <sqlite3.h>

namespace Orbvale::Service::Storage {

namespace {

// How long a connection waits for a lock held by another process (a backup, an operator's
// sqlite3 shell) before the store reports failure. Within the service writes never wait on each
// other's locks, since one connection does them all; a request must hear that the store is busy
// long before the game gives up on it.
constexpr int BusyTimeoutMilliseconds = 200;

}  // namespace

SqliteConnection::SqliteConnection(const std::filesystem::path& file, Access access) {
    const int mode =
        access == Access::Write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    const int code = sqlite3_open_v2(file.c_str(), &database, mode | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        const std::string message = database ? sqlite3_errmsg(database) : sqlite3_errstr(code);
        sqlite3_close(database);
        throw StorageError("Cannot open " + file.string() + ": " + message);
    }
    sqlite3_busy_timeout(database, BusyTimeoutMilliseconds);
    if (access == Access::Read) return;
    // The writer's cached pages stay good across its own commits (no other connection writes,
    // while a reader's cache is dropped whenever the file changed): a large cache spares it
    // reading again the index pages that inserts into a board of millions of runs touch.
    try {
        ExecuteScript(
            "PRAGMA journal_mode = WAL;"
            "PRAGMA synchronous = FULL;"
            "PRAGMA foreign_keys = ON;"
            "PRAGMA cache_size = -65536;");
    } catch (...) {
        sqlite3_close(database);
        throw;
    }
}

SqliteConnection::~SqliteConnection() {
    statements.clear();
    sqlite3_close(database);
}

void SqliteConnection::ExecuteScript(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(database, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(database);
        sqlite3_free(error);
        throw StorageError("SQLite: " + message);
    }
}

bool SqliteConnection::InTransaction() const {
    return sqlite3_get_autocommit(database) == 0;
}

SqliteConnection::StatementUse SqliteConnection::Statement(std::string_view sql) {
    auto found = statements.find(sql);
    if (found == statements.end()) {
        found = statements.emplace(std::string(sql), SqliteStatement(database, sql)).first;
    }
    return StatementUse(found->second);
}

}  // namespace Orbvale::Service::Storage
