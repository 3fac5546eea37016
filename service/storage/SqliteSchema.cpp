#include "service/storage/SqliteSchema.h"

#include "service/storage/SqliteTransaction.h"
#include "service/storage/StorageError.h"

#include <string>

namespace Orbvale::Service::Storage {

namespace {

constexpr std::int64_t SchemaVersion = 2;

// Times are 100-nanosecond ticks (UTC); ids and digests are 16- and 32-byte blobs.
constexpr const char* SchemaVersion1 = R"sql(
CREATE TABLE connections (
    id INTEGER PRIMARY KEY,
    client_public_key BLOB NOT NULL,
    sealed_server_keys BLOB NOT NULL,
    ip_address TEXT NOT NULL,
    created INTEGER NOT NULL
);
CREATE TABLE players (
    id BLOB PRIMARY KEY,
    user_name TEXT NOT NULL UNIQUE,
    email TEXT NOT NULL UNIQUE,
    created INTEGER NOT NULL,
    last_use INTEGER NOT NULL,
    verified INTEGER NOT NULL,
    referred_by BLOB REFERENCES players(id)
);
CREATE TABLE verification_codes (
    player_id BLOB PRIMARY KEY REFERENCES players(id),
    digest BLOB NOT NULL,
    issued INTEGER NOT NULL,
    expires INTEGER NOT NULL,
    wrong_tries INTEGER NOT NULL
);
CREATE TABLE runs (
    id BLOB PRIMARY KEY,
    player_id BLOB NOT NULL REFERENCES players(id),
    connection_id INTEGER NOT NULL,
    board TEXT NOT NULL,
    status INTEGER NOT NULL,
    start_time INTEGER NOT NULL,
    end_time INTEGER,
    score REAL NOT NULL,
    check_data BLOB NOT NULL,
    region INTEGER NOT NULL,
    recording BLOB
);
CREATE INDEX runs_by_board_score ON runs(board, score);
CREATE INDEX runs_by_status_start ON runs(status, start_time);
CREATE TABLE save_permissions (
    permission BLOB PRIMARY KEY,
    run_id BLOB NOT NULL REFERENCES runs(id),
    score REAL NOT NULL,
    used INTEGER NOT NULL
);
CREATE INDEX save_permissions_by_run ON save_permissions(run_id);
PRAGMA user_version = 1;
)sql";

// The verification queue: a run handed to a verifier is leased until lease_end; hand_outs
// counts the verifiers it was handed to. Runs saved before the queue existed and left
// Verifying have no lease and are handed out again. The queue index holds only the runs
// waiting for a verdict (2 Saved, 3 Verifying), oldest upload first.
constexpr const char* SchemaVersion2 = R"sql(
ALTER TABLE runs ADD COLUMN lease_end INTEGER;
ALTER TABLE runs ADD COLUMN hand_outs INTEGER NOT NULL DEFAULT 0;
CREATE INDEX runs_awaiting_verdict ON runs(end_time, id) WHERE status IN (2, 3);
PRAGMA user_version = 2;
)sql";

}  // namespace

void PrepareSchema(SqliteConnection& connection) {
    SqliteTransaction transaction(connection);
    std::int64_t version = 0;
    {
        auto query = connection.Statement("PRAGMA user_version");
        if (query->Step()) version = query->Int(0);
    }
    if (version > SchemaVersion) {
        throw StorageError("The store was written by a newer service (schema " +
                           std::to_string(version) + ")");
    }
    // Each step brings a store of the version before it up to its own.
    if (version < 1) connection.ExecuteScript(SchemaVersion1);
    if (version < 2) connection.ExecuteScript(SchemaVersion2);
    transaction.Commit();
}

}  // namespace Orbvale::Service::Storage
