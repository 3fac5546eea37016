/*
 * Compiles one SQL text and carries it through binding, stepping and reading, finalizing it when
 * the object goes. The order matters: bind first, then Step, read columns only while Step has just
 * returned true, and Reset before binding again. Result codes from preparing, binding and stepping
 * go to Fail, which turns them into an exception; the column readers check no code.
 */
#include "service/storage/SqliteStatement.h"

#include "service/storage/StorageError.h"

#include <sqlite3.h>

#include <string>

namespace Orbvale::Service::Storage {

SqliteStatement::SqliteStatement(sqlite3* owner, std::string_view sql) : database(owner) {
    // The length is passed along, so the text needs no terminating zero. When preparing fails
    // SQLite leaves the handle null, so nothing leaks although the destructor does not run after a
    // throw here.
    const int code = sqlite3_prepare_v3(owner, sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (code != SQLITE_OK) Fail(code);
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : database(other.database), statement(other.statement) {
    // Two owners would finalize one handle twice. Finalizing null does nothing, so the emptied
    // object can still be destroyed.
    other.statement = nullptr;
}

void SqliteStatement::Fail(int code) const {
    throw StorageError(std::string("SQLite: ") + sqlite3_errstr(code) + ": " +
                       sqlite3_errmsg(database));
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
    if (const int code = sqlite3_bind_int64(statement, index, value); code != SQLITE_OK) Fail(code);
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, double value) {
    if (const int code = sqlite3_bind_double(statement, index, value); code != SQLITE_OK) {
        Fail(code);
    }
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes before the call returns, so a caller may pass a
    // temporary.
    const int code = sqlite3_bind_text64(statement, index, text.data(), text.size(),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
    if (code != SQLITE_OK) Fail(code);
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::span<const std::uint8_t> blob) {
    // An empty blob is still a blob, not NULL: SQLite needs a non-null pointer for that.
    static constexpr std::uint8_t NoBytes = 0;
    const int code = sqlite3_bind_blob64(statement, index, blob.empty() ? &NoBytes : blob.data(),
                                         blob.size(), SQLITE_TRANSIENT);
    if (code != SQLITE_OK) Fail(code);
    return *this;
}

SqliteStatement& SqliteStatement::BindNull(int index) {
    if (const int code = sqlite3_bind_null(statement, index); code != SQLITE_OK) Fail(code);
    return *this;
}

bool SqliteStatement::Step() {
    const int code = sqlite3_step(statement);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    Fail(code);
}

int SqliteStatement::Execute() {
    while (Step()) {
    }
    return sqlite3_changes(database);
}

bool SqliteStatement::IsNull(int column) const {
    return sqlite3_column_type(statement, column) == SQLITE_NULL;
}

std::int64_t SqliteStatement::Int(int column) const {
    return sqlite3_column_int64(statement, column);
}

double SqliteStatement::Real(int column) const {
    return sqlite3_column_double(statement, column);
}

std::string SqliteStatement::Text(int column) const {
    // The text is fetched before its length, because the fetch may convert the value and so change
    // its size. NULL becomes an empty string; only IsNull tells the two apart.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text,
                              static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

std::vector<std::uint8_t> SqliteStatement::Blob(int column) const {
    // SQLite gives a null pointer for a zero-length blob as well as for NULL, so both come back as
    // an empty vector.
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, column));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
    return bytes ? std::vector<std::uint8_t>(bytes, bytes + size) : std::vector<std::uint8_t>();
}

void SqliteStatement::Reset() {
    // The result is ignored because it only repeats an error of the last step, which Step has
    // already thrown.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

}  // namespace Orbvale::Service::Storage
