#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace Engine {

class SqliteDatabase;

// A statement prepared once and run many times; values only ever reach SQL through its bound
// parameters. Every failure throws StoreError.
class SqliteStatement {
public:
    SqliteStatement(const SqliteDatabase& database, const char* sql);

    // Parameters count from 1, as in the SQL text.
    SqliteStatement& Bind(int parameter, std::string_view text);
    SqliteStatement& Bind(int parameter, std::int64_t integer);
    SqliteStatement& Bind(int parameter, double real);

    // Runs to the next row; false when there is none. After the last row, or after a failure,
    // the statement is ready to be bound and run again.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();

    // The column's storage class: SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, ...
    int ColumnType(int column) const;
    std::int64_t ColumnInteger(int column) const;
    double ColumnReal(int column) const;
    std::string ColumnText(int column) const;

    // Ends a run that stopped before its last row, so that it holds no read lock.
    void Reset();

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const;
    };

    const SqliteDatabase& database;
    std::unique_ptr<sqlite3_stmt, Finalizer> statement;
};

}  // namespace Engine
