#include "service/storage/SqliteSchema.h"

#include "service/storage/LeaderboardStore.h"
#include "service/storage/SqliteTransaction.h"
#include "service/storage/StorageError.h"
#include "service/storage/StoredRecords.h"

#include <string>

namespace Orbvale::Service::Storage {

namespace {

constexpr std::int64_t SchemaVersion = 6;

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

// Mail waiting to go out, due at next_try; sent holds when it went, and its sealed message is
// cleared then.
constexpr const char* SchemaVersion4 = R"sql(
CREATE TABLE mail_queue (
    id INTEGER PRIMARY KEY,
    sealed BLOB NOT NULL,
    queued INTEGER NOT NULL,
    next_try INTEGER NOT NULL,
    tries INTEGER NOT NULL,
    expires INTEGER NOT NULL,
    sent INTEGER
);
CREATE INDEX mail_queue_due ON mail_queue(next_try) WHERE sent IS NULL;
PRAGMA user_version = 4;
)sql";

// When each connection was last used, so that those unused for long can go.
constexpr const char* SchemaVersion5 = R"sql(
ALTER TABLE connections ADD COLUMN last_use INTEGER NOT NULL DEFAULT 0;
UPDATE connections SET last_use = created;
CREATE INDEX connections_by_last_use ON connections(last_use);
PRAGMA user_version = 5;
)sql";

// Each player's best listed (Valid, 5) run per board and list, so that a top list and a place
// are range reads of best_runs_by_rank however many runs a board holds. List 0 is all time;
// year * 100 + month (202403) the UTC month of the run's start, which is the service's own
// clock reading and so after 1970. A trigger keeps the table in the transaction that judges a
// run Valid; listing a run again changes nothing. A verdict is final: no path takes a listed run
// off again.
constexpr const char* BestRunsTable = R"sql(
CREATE TABLE best_runs (
    board TEXT NOT NULL,
    list INTEGER NOT NULL,
    player_id BLOB NOT NULL,
    run_id BLOB NOT NULL,
    score REAL NOT NULL,
    start_time INTEGER NOT NULL,
    PRIMARY KEY (board, list, player_id)
) WITHOUT ROWID;
CREATE INDEX best_runs_by_rank ON best_runs(board, list, score, start_time, run_id);
)sql";

// The list of the month a run started in, from its start time in ticks.
std::string MonthListOf(const std::string& startTime) {
    return "CAST(strftime('%Y%m', (" + startTime +
           " - 621355968000000000) / 10000000, 'unixepoch') AS INTEGER)";
}

// Where a newer listed run ranks before its player's best so far (faster, then earlier start,
// then lower id, as the lists order them), it becomes the best.
constexpr const char* KeepTheBetter = R"sql(
    ON CONFLICT (board, list, player_id) DO UPDATE SET
        run_id = excluded.run_id, score = excluded.score, start_time = excluded.start_time
    WHERE (excluded.score, excluded.start_time, excluded.run_id)
        < (best_runs.score, best_runs.start_time, best_runs.run_id)
)sql";

// A run judged Valid enters both its lists; where it became its player's best within the
// lists' first rows (the versioned ones), the list's version moves.
std::string ListJudgedRun(bool versioned) {
    std::string trigger =
        std::string(
            "CREATE TRIGGER runs_listed AFTER UPDATE OF status ON runs "
            "WHEN NEW.status = 5 BEGIN ") +
        "INSERT INTO best_runs (board, list, player_id, run_id, score, start_time) VALUES "
        "(NEW.board, 0, NEW.player_id, NEW.id, NEW.score, NEW.start_time), "
        "(NEW.board, " +
        MonthListOf("NEW.start_time") + ", NEW.player_id, NEW.id, NEW.score, NEW.start_time)" +
        KeepTheBetter + ";";
    if (versioned) {
        trigger +=
            "INSERT INTO list_versions (board, list, version) "
            "SELECT board, list, 1 FROM best_runs AS entered "
            "WHERE board = NEW.board AND list IN (0, " +
            MonthListOf("NEW.start_time") +
            ") AND player_id = NEW.player_id AND run_id = NEW.id "
            "AND (SELECT COUNT(*) FROM (SELECT 1 FROM best_runs AS ahead "
            "  WHERE ahead.board = entered.board AND ahead.list = entered.list "
            "  AND (ahead.score, ahead.start_time, ahead.run_id) "
            "    < (entered.score, entered.start_time, entered.run_id) LIMIT " +
            std::to_string(LeaderboardStore::VersionedRows) + ")) < " +
            std::to_string(LeaderboardStore::VersionedRows) +
            " ON CONFLICT (board, list) DO UPDATE SET version = version + 1;";
    }
    return trigger + " END;";
}

void ListValidRuns(SqliteConnection& connection) {
    // One pass over the listed runs sorted, rather than one upsert per run: seconds for
    // millions of runs.
    const std::string listed =
        "SELECT board, 0 AS list, player_id, id, score, start_time "
        "FROM runs WHERE status = 5 UNION ALL "
        "SELECT board, " +
        MonthListOf("start_time") + ", player_id, id, score, start_time FROM runs WHERE status = 5";
    connection.ExecuteScript(
        ("DELETE FROM best_runs; "
         "INSERT INTO best_runs (board, list, player_id, run_id, score, start_time) "
         "SELECT board, list, player_id, id, score, start_time FROM ("
         "  SELECT *, ROW_NUMBER() OVER (PARTITION BY board, list, player_id "
         "    ORDER BY score, start_time, id) AS rank FROM (" +
         listed + ")) WHERE rank = 1;")
            .c_str());
}

void AddBestRuns(SqliteConnection& connection) {
    connection.ExecuteScript(BestRunsTable);
    connection.ExecuteScript(ListJudgedRun(false).c_str());
    ListValidRuns(connection);
    connection.ExecuteScript("PRAGMA user_version = 3;");
}

// What every process needs to share when several use one store: list_versions counts the
// changes to the first rows of each list (runs_listed moves it when a newly listed run becomes
// its player's best within them), mail_sendings is the mail sent within the hour, for the
// sending limit, and a message a sender has taken from the queue is left to it until
// taken_until.
std::string SchemaVersion6() {
    return std::string(R"sql(
CREATE TABLE list_versions (
    board TEXT NOT NULL,
    list INTEGER NOT NULL,
    version INTEGER NOT NULL,
    PRIMARY KEY (board, list)
) WITHOUT ROWID;
CREATE TABLE mail_sendings (
    recipient TEXT NOT NULL,
    sent INTEGER NOT NULL
);
CREATE INDEX mail_sendings_by_recipient ON mail_sendings(recipient, sent);
CREATE INDEX mail_sendings_by_time ON mail_sendings(sent);
ALTER TABLE mail_queue ADD COLUMN taken_until INTEGER;
DROP TRIGGER runs_listed;
)sql") + ListJudgedRun(true) +
           "PRAGMA user_version = 6;";
}

static_assert(static_cast<int>(Status::Valid) == 5);

}  // namespace

void RebuildBestRuns(SqliteConnection& connection) {
    ListValidRuns(connection);
    // Copies of lists read before are out of date.
    connection.ExecuteScript("UPDATE list_versions SET version = version + 1;");
}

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
    if (version < 3) AddBestRuns(connection);
    if (version < 4) connection.ExecuteScript(SchemaVersion4);
    if (version < 5) connection.ExecuteScript(SchemaVersion5);
    if (version < 6) connection.ExecuteScript(SchemaVersion6().c_str());
    transaction.Commit();
}

}  // namespace Orbvale::Service::Storage
