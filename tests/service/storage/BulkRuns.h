#pragma once

#include "service/storage/SqliteSchema.h"
#include "service/storage/StoredRecords.h"

#include <sqlite3.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

namespace Orbvale::Service::Testing {

// Writes players and runs straight into a store's file in one transaction through prepared
// inserts, the way a store that served them for years would hold them: a million runs in
// seconds. The Valid runs are listed all at once at the end, not one by one as verdicts list
// them.
class BulkRuns {
public:
    struct Run {
        Storage::Guid Id;
        Storage::Guid Player;
        std::string Board;
        Storage::Status RunStatus = Storage::Status::Valid;
        Storage::DateTime Start;
        float Score = 0;
    };

    // The file must hold a store already (open a SqliteStore on it first) and no connection may
    // be open on it: the seeding goes without a journal, and the store takes up WAL again when
    // it is opened.
    explicit BulkRuns(const std::filesystem::path& file) : file(file) {
        if (sqlite3_open(file.c_str(), &database) != SQLITE_OK) Fail();
        sqlite3_db_config(database, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        Execute(
            "PRAGMA journal_mode = MEMORY; PRAGMA synchronous = OFF; PRAGMA cache_size = -524288; "
            "BEGIN");
        player = Prepare(
            "INSERT INTO players (id, user_name, email, created, last_use, verified) "
            "VALUES (?1, ?2, ?2 || '@example.org', 0, 0, 1)");
        // Names of lower-case letters and digits are their own folded key.
        nameKey = Prepare("INSERT INTO player_name_keys (name_key, player_id) VALUES (?2, ?1)");
        run = Prepare(
            "INSERT INTO runs (id, player_id, connection_id, board, status, start_time, end_time, "
            "score, check_data, region, recording) "
            "VALUES (?1, ?2, 1, ?3, ?4, ?5, ?5, ?6, ?1, 0, x'00')");
    }
    ~BulkRuns() { Close(); }
    BulkRuns(const BulkRuns&) = delete;
    BulkRuns& operator=(const BulkRuns&) = delete;

    // A verified player; the name is of lower-case letters and digits.
    void AddPlayer(const Storage::Guid& id, const std::string& name) {
        for (sqlite3_stmt* insert : {player, nameKey}) {
            sqlite3_bind_blob(insert, 1, id.ToByteArray().data(), Storage::Guid::Size,
                              SQLITE_STATIC);
            sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            Step(insert);
        }
    }

    void AddRun(const Run& added) {
        sqlite3_bind_blob(run, 1, added.Id.ToByteArray().data(), Storage::Guid::Size,
                          SQLITE_STATIC);
        sqlite3_bind_blob(run, 2, added.Player.ToByteArray().data(), Storage::Guid::Size,
                          SQLITE_STATIC);
        sqlite3_bind_text(run, 3, added.Board.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int(run, 4, static_cast<int>(added.RunStatus));
        sqlite3_bind_int64(run, 5, added.Start.Ticks());
        sqlite3_bind_double(run, 6, added.Score);
        Step(run);
    }

    // Commits and lists the Valid runs; the seeder is done then.
    void Commit() {
        Execute("COMMIT");
        Close();
        Storage::SqliteConnection connection(file);
        Storage::RebuildBestRuns(connection);
    }

    // An id from a seeded generator: a million of them in milliseconds, the same every time.
    static Storage::Guid Id(std::mt19937_64& random) {
        std::array<std::uint8_t, Storage::Guid::Size> bytes{};
        for (std::size_t at = 0; at < bytes.size(); at += 8) {
            const std::uint64_t word = random();
            std::memcpy(bytes.data() + at, &word, 8);
        }
        return Storage::Guid(bytes);
    }

private:
    [[noreturn]] void Fail() const {
        throw std::runtime_error(std::string("Seeding the store: ") + sqlite3_errmsg(database));
    }
    void Execute(const char* sql) {
        if (sqlite3_exec(database, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail();
    }
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) != SQLITE_OK) Fail();
        return statement;
    }
    void Step(sqlite3_stmt* statement) {
        const int code = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (code != SQLITE_DONE) Fail();
    }

    void Close() {
        sqlite3_finalize(player);
        sqlite3_finalize(nameKey);
        sqlite3_finalize(run);
        sqlite3_close(database);
        player = nameKey = run = nullptr;
        database = nullptr;
    }

    std::filesystem::path file;
    sqlite3* database = nullptr;
    sqlite3_stmt* player = nullptr;
    sqlite3_stmt* nameKey = nullptr;
    sqlite3_stmt* run = nullptr;
};

}  // namespace Orbvale::Service::Testing
