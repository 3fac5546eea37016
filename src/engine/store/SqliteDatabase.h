#pragma once

#include <filesystem>
#include <memory>
#include <string>

struct sqlite3;

namespace Engine {

// One open SQLite connection set up to keep every committed transaction through a crash or a
// power cut. Failures throw StoreError naming the file.
class SqliteDatabase {
public:
    explicit SqliteDatabase(std::filesystem::path file);

    // Runs a statement that takes no parameters (schema, transaction control); `action` says in
    // the error what failed ("open", "save").
    void Execute(const char* sql, const std::string& action);

    // Ends an open transaction without writing it; safe to call when SQLite already ended it.
    void RollBack() noexcept;

    sqlite3* Handle() const { return connection.get(); }
    const std::filesystem::path& File() const { return file; }

    // Throws StoreError for a failed call on this connection, with SQLite's message.
    [[noreturn]] void Fail(const std::string& action) const;

private:
    struct Closer {
        void operator()(sqlite3* handle) const;
    };

    std::filesystem::path file;
    std::unique_ptr<sqlite3, Closer> connection;
};

}  // namespace Engine
