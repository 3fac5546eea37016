#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Orbvale::Service::Storage {

// One prepared statement. Values only ever reach SQL through the Bind calls; parameters are
// numbered from 1 as in SQLite. Failures throw StorageError.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* database, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&&) = delete;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& Bind(int index, std::int64_t value);
    SqliteStatement& Bind(int index, double value);
    SqliteStatement& Bind(int index, std::string_view text);
    SqliteStatement& Bind(int index, std::span<const std::uint8_t> blob);
    SqliteStatement& BindNull(int index);
    template <class T>
    SqliteStatement& Bind(int index, const std::optional<T>& value) {
        return value ? Bind(index, *value) : BindNull(index);
    }

    // Advances to the next row; false once the statement is done.
    bool Step();
    // Runs a statement that returns no rows; the number of rows it changed.
    int Execute();

    bool IsNull(int column) const;
    std::int64_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    std::vector<std::uint8_t> Blob(int column) const;

    // Clears the bindings and rewinds, so the statement can run again.
    void Reset();

private:
    [[noreturn]] void Fail(int code) const;

    sqlite3* database;
    sqlite3_stmt* statement = nullptr;
};

}  // namespace Orbvale::Service::Storage
