#pragma once

#include "service/storage/StorageError.h"
#include "service/storage/StoredRecords.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct pg_conn;
struct pg_result;

namespace Orbvale::Service::Storage {

// A transaction the database undid because it ran into another one at the same time (a
// serialization failure or a deadlock): running it again is safe.
class PostgresConflict : public StorageError {
public:
    using StorageError::StorageError;
};

// A unique key that a transaction committed meanwhile took first; run again, the transaction
// sees it taken.
class PostgresKeyTaken : public StorageError {
public:
    using StorageError::StorageError;
};

// The values of one statement, sent in binary so that nothing in them is ever read as SQL. Each
// value's type goes with it, so a statement's types are fixed when it is first prepared.
class PostgresValues {
public:
    PostgresValues& Add(std::int64_t value);
    PostgresValues& Add(double value);
    PostgresValues& Add(bool value);
    PostgresValues& Add(std::string_view text);
    PostgresValues& Add(std::span<const std::uint8_t> bytes);
    PostgresValues& Add(const Guid& id);
    PostgresValues& Add(DateTime time) { return Add(time.Ticks()); }
    PostgresValues& AddNullBytes();
    PostgresValues& AddNullInteger();

private:
    friend class PostgresConnection;
    void Push(unsigned type, std::vector<char> bytes, bool null = false);

    std::vector<unsigned> types;
    std::vector<std::vector<char>> buffers;
    std::vector<bool> nulls;
};

// The rows a statement gave back, in binary: bigint, double precision, boolean, text and bytea
// columns.
class PostgresRows {
public:
    explicit PostgresRows(pg_result* result);
    ~PostgresRows();
    PostgresRows(PostgresRows&& other) noexcept;
    PostgresRows& operator=(PostgresRows&&) = delete;
    PostgresRows(const PostgresRows&) = delete;

    int Count() const;
    // Rows changed by an INSERT, UPDATE or DELETE.
    std::int64_t Changed() const;

    bool IsNull(int row, int column) const;
    std::int64_t Int(int row, int column) const;
    double Real(int row, int column) const;
    bool Bool(int row, int column) const;
    std::string Text(int row, int column) const;
    Bytes Blob(int row, int column) const;
    Guid Id(int row, int column) const;
    DateTime Time(int row, int column) const;

private:
    std::span<const std::uint8_t> Field(int row, int column, std::size_t size) const;

    pg_result* result;
};

// One connection to the database. Statements are prepared once per connection, on their first
// use; their SQL is the store's own text, never built from outside input. Not for use by two
// threads at once.
class PostgresConnection {
public:
    // Throws StorageError, without the URL (it may carry a password), when the database cannot
    // be reached.
    explicit PostgresConnection(const std::string& url);
    ~PostgresConnection();
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    // Runs fixed SQL text without values (the schema, BEGIN and COMMIT).
    void Execute(const char* sql);
    PostgresRows Run(std::string_view sql, const PostgresValues& values = {});

    // False once the server has gone away: the connection is of no more use.
    bool IsUsable() const;

private:
    PostgresRows Checked(pg_result* result);

    pg_conn* connection = nullptr;
    std::unordered_map<std::string, std::string> prepared;
};

}  // namespace Orbvale::Service::Storage
