#pragma once

#include "service/storage/SqliteStatement.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;

namespace Orbvale::Service::Storage {

// One open connection to the store's file, in WAL mode with a full sync on every commit, so a
// committed change survives a crash or power loss. Not for use by two threads at once.
class SqliteConnection {
public:
    // A reading connection cannot change the file; it reads beside the writer in WAL mode.
    enum class Access { Write, Read };

    explicit SqliteConnection(const std::filesystem::path& file, Access access = Access::Write);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Runs fixed SQL text (the schema); never built from outside input.
    void ExecuteScript(const char* sql);

    // The connection's prepared statement for this SQL text, rewound again when the use ends so
    // that no half-read query keeps a read snapshot open. Each SQL text is prepared once per
    // connection; SQL texts are the store's own, never built from outside input.
    class StatementUse {
    public:
        explicit StatementUse(SqliteStatement& statement) : statement(&statement) {}
        ~StatementUse() { statement->Reset(); }
        StatementUse(const StatementUse&) = delete;
        StatementUse& operator=(const StatementUse&) = delete;

        SqliteStatement* operator->() const { return statement; }

    private:
        SqliteStatement* statement;
    };
    StatementUse Statement(std::string_view sql);

    // False once SQLite has rolled the open transaction back by itself, as it may after a full
    // disk or an I/O error.
    bool InTransaction() const;

private:
    // Looks statements up by the caller's text as it stands, without copying it first.
    struct SqlHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view sql) const {
            return std::hash<std::string_view>{}(sql);
        }
    };

    sqlite3* database = nullptr;
    std::unordered_map<std::string, SqliteStatement, SqlHash, std::equal_to<>> statements;
};

}  // namespace Orbvale::Service::Storage
