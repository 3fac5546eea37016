#include "engine/store/SqliteDatabase.h"

#include "engine/store/StoreError.h"

#include <sqlite3.h>

#include <utility>

namespace Engine {
namespace {

// Another copy of the game may hold the write lock for the length of one save.
constexpr int BusyTimeoutMilliseconds = 5000;

}  // namespace

void SqliteDatabase::Closer::operator()(sqlite3* handle) const {
    sqlite3_close_v2(handle);
}

SqliteDatabase::SqliteDatabase(std::filesystem::path file) : file(std::move(file)) {
    sqlite3* handle = nullptr;
    const int result = sqlite3_open_v2(this->file.c_str(), &handle,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    connection.reset(handle);
    if (result != SQLITE_OK) Fail("open");

    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, BusyTimeoutMilliseconds);
    // A write-ahead log with a sync on every commit keeps each commit through a power cut; the
    // first statement is also the one that finds out whether the file is a database at all.
    Execute("PRAGMA journal_mode=WAL", "open");
    Execute("PRAGMA synchronous=FULL", "open");
}

void SqliteDatabase::Execute(const char* sql, const std::string& action) {
    if (sqlite3_exec(connection.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(action);
}

void SqliteDatabase::RollBack() noexcept {
    // After a full disk or an I/O error SQLite may have rolled the transaction back itself.
    if (sqlite3_get_autocommit(connection.get()) == 0) {
        sqlite3_exec(connection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void SqliteDatabase::Fail(const std::string& action) const {
    const char* message = connection ? sqlite3_errmsg(connection.get()) : "out of memory";
    throw StoreError("Cannot " + action + " the store " + file.string() + ": " + message);
}

}  // namespace Engine
