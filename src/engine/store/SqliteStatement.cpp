/*
 * Wraps a prepared SQLite statement in a bind, step, read cycle. Columns may be read only while
 * the last Step returned true; a run left on a row needs Reset before the next Bind. The statement
 * keeps a reference to its database for handles and error messages, so that object must outlive it
 * and stay in place.
 */
#include "engine/store/SqliteStatement.h"

#include "engine/store/SqliteDatabase.h"

#include <sqlite3.h>

namespace Engine {

void SqliteStatement::Finalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteStatement::SqliteStatement(const SqliteDatabase& database, const char* sql)
    : database(database) {
    sqlite3_stmt* prepared = nullptr;
    // The length −1 reads the SQL up to its terminator, and the persistent flag tells SQLite that
    // the statement will be kept and reused.
    if (sqlite3_prepare_v3(database.Handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared,
                           nullptr) != SQLITE_OK) {
        database.Fail("open");
    }
    statement.reset(prepared);
}

SqliteStatement& SqliteStatement::Bind(int parameter, std::string_view text) {
    // SQLITE_TRANSIENT copies the text, so the caller's buffer may go away before the step.
    if (sqlite3_bind_text64(statement.get(), parameter, text.data(), text.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8) != SQLITE_OK) {
        database.Fail("use");
    }
    // Returning the statement lets calls chain, as in Bind(1, key).Run().
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int parameter, std::int64_t integer) {
    if (sqlite3_bind_int64(statement.get(), parameter, integer) != SQLITE_OK) {
        database.Fail("use");
    }
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int parameter, double real) {
    // SQLite turns a NaN into NULL here without an error.
    if (sqlite3_bind_double(statement.get(), parameter, real) != SQLITE_OK) {
        database.Fail("use");
    }
    return *this;
}

bool SqliteStatement::Step() {
    const int result = sqlite3_step(statement.get());
    if (result == SQLITE_ROW) return true;
    // Finished and failed runs are both reset, and before Fail, because Fail throws.
    sqlite3_reset(statement.get());
    if (result != SQLITE_DONE) database.Fail("use");
    return false;
}

void SqliteStatement::Run() {
    // Any rows are discarded; a plain DELETE finishes in the first Step.
    while (Step()) {
    }
}

int SqliteStatement::ColumnType(int column) const {
    return sqlite3_column_type(statement.get(), column);
}

std::int64_t SqliteStatement::ColumnInteger(int column) const {
    return sqlite3_column_int64(statement.get(), column);
}

double SqliteStatement::ColumnReal(int column) const {
    return sqlite3_column_double(statement.get(), column);
}

std::string SqliteStatement::ColumnText(int column) const {
    // Text may hold zero bytes, so its length comes from SQLite rather than a terminator.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), column));
    // Asked after sqlite3_column_text, which may convert the value and so change its byte count.
    const int length = sqlite3_column_bytes(statement.get(), column);
    return text == nullptr ? std::string{} : std::string(text, static_cast<std::size_t>(length));
}

void SqliteStatement::Reset() {
    // Bound values survive a reset and stay until bound again.
    sqlite3_reset(statement.get());
}

}  // namespace Engine
