#pragma once

#include "engine/support/TemporaryFolder.h"
#include "service/storage/PostgresStore.h"
#include "service/storage/SqliteStore.h"
#include "storage/PostgresCluster.h"

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace Orbvale::Service::Testing {

// One kind of store for the shared store tests: where it keeps its data, and the few things a
// test does to that data from outside the store.
class StoreBackend {
public:
    virtual ~StoreBackend() = default;

    // Why the store cannot be tested on this machine; nothing when it can.
    virtual std::optional<std::string> Missing() const { return std::nullopt; }
    virtual std::unique_ptr<Storage::LeaderboardStore> Open() = 0;
    // Runs fixed SQL on the store's data; ids are written as the literal Blob() gives.
    virtual void Execute(const std::string& sql) = 0;
    virtual std::string Blob(const Storage::Guid& id) const = 0;
    // What marks the data as written by a newer service.
    virtual std::string NewerSchema() const = 0;

    // "sqlite" or "postgresql".
    static std::unique_ptr<StoreBackend> Make(const std::string& name);
};

class SqliteBackend : public StoreBackend {
public:
    std::filesystem::path File() const { return directory.Path() / "service.sqlite3"; }

    std::unique_ptr<Storage::LeaderboardStore> Open() override {
        return std::make_unique<Storage::SqliteStore>(File());
    }
    void Execute(const std::string& sql) override {
        sqlite3* database = nullptr;
        if (sqlite3_open(File().c_str(), &database) != SQLITE_OK) throw std::runtime_error("open");
        char* error = nullptr;
        const int result = sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &error);
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(database);
        if (result != SQLITE_OK) throw std::runtime_error("SQLite: " + message);
    }
    std::string Blob(const Storage::Guid& id) const override { return "X'" + Hex(id) + "'"; }
    std::string NewerSchema() const override { return "PRAGMA user_version = 99"; }

private:
    Engine::Testing::TemporaryFolder directory;
};

class PostgresBackend : public StoreBackend {
public:
    std::optional<std::string> Missing() const override {
        if (PostgresCluster::Shared()) return std::nullopt;
        return PostgresCluster::Reason();
    }
    std::unique_ptr<Storage::LeaderboardStore> Open() override {
        if (url.empty()) url = PostgresCluster::Shared()->NewDatabase();
        return std::make_unique<Storage::PostgresStore>(Storage::PostgresStore::Settings{url});
    }
    void Execute(const std::string& sql) override {
        PostgresCluster::Shared()->Execute(PostgresCluster::DatabaseOf(url), sql);
    }
    std::string Blob(const Storage::Guid& id) const override {
        return "'\\x" + Hex(id) + "'::bytea";
    }
    std::string NewerSchema() const override { return "UPDATE schema_version SET version = 99"; }

private:
    std::string url;
};

inline std::unique_ptr<StoreBackend> StoreBackend::Make(const std::string& name) {
    if (name == "postgresql") return std::make_unique<PostgresBackend>();
    return std::make_unique<SqliteBackend>();
}

}  // namespace Orbvale::Service::Testing
