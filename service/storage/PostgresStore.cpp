/*
 * Keeps the service's records in PostgreSQL. An operation is a lambda of SQL statements handed to
 * Alone, for a single statement, or to Transact, for several that must succeed together; both
 * borrow a pooled connection for one try and start over after a conflict. Processes are
 * coordinated by the database itself, through row locks, conditional updates and the count of
 * changed rows. A run passes through AddRun, SaveRun, LeaseOldestUnverified and StoreVerdict, and
 * the last of these enters a valid run on the lists that TopRuns, ListVersion and
 * CountPlayersFaster read.
 */
#include "service/storage/PostgresStore.h"

#include "service/storage/PostgresSchema.h"
#include "service/storage/SameDigest.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <type_traits>

namespace Orbvale::Service::Storage {

namespace {

// One try of an operation's statements on one connection. Its work is kept unless it calls
// Discard.
class OneTry {
public:
    explicit OneTry(PostgresConnection& connection) : connection(connection) {}

    PostgresRows Run(std::string_view sql, const PostgresValues& values = {}) {
        return connection.Run(sql, values);
    }
    // Lets the work return an ordinary result and still have its changes rolled back, as SaveRun
    // does. It has an effect only under Transact, since Alone has no open transaction to roll
    // back.
    void Discard() { keep = false; }
    bool Kept() const { return keep; }

private:
    PostgresConnection& connection;
    bool keep = true;
};

// Called while another exception is being handled; a second one from here would replace the error
// that the caller needs to see.
void RollBackQuietly(PostgresConnection& connection) {
    try {
        connection.Execute("ROLLBACK");
    } catch (const StorageError&) {
        // A connection the server dropped has nothing left to undo.
    }
}

// Runs work as one transaction (or, for one statement, without BEGIN and COMMIT around it),
// again when the server undid it for a conflict with another, a few times with a growing pause.
template <typename Work>
auto Transact(PostgresPool& pool, Work&& work, bool wholeTransaction = true) {
    using Result = std::invoke_result_t<Work&, OneTry&>;
    // The pause is the square of the attempt number in milliseconds: 1, 4, 9 and so on up to 49
    // after the seventh try, 140 in all. The eighth failure goes to the caller.
    constexpr int Attempts = 8;
    for (int attempt = 1;; ++attempt) {
        try {
            // Lives inside the try block, so the connection is back in the pool before the pause
            // below. The next attempt may get a different one.
            const PostgresPool::Lease connection = pool.Acquire();
            if (wholeTransaction) connection->Execute("BEGIN");
            OneTry transaction(*connection);
            try {
                // COMMIT itself can report a conflict. It runs inside the inner try block, so that
                // failure is rolled back and repeated like one from the work.
                const auto finish = [&] {
                    if (wholeTransaction)
                        connection->Execute(transaction.Kept() ? "COMMIT" : "ROLLBACK");
                };
                // A void result cannot be kept in a variable, so this case needs its own branch.
                if constexpr (std::is_void_v<Result>) {
                    work(transaction);
                    finish();
                    return;
                } else {
                    // The result is held back until COMMIT has succeeded. The work may run several
                    // times before that, so it must build its values afresh and change nothing
                    // outside the transaction.
                    Result result = work(transaction);
                    finish();
                    return result;
                }
            } catch (...) {
                // Without this, the connection would go back to the pool inside a failed
                // transaction, and the next borrower's statements would be refused.
                if (wholeTransaction) RollBackQuietly(*connection);
                throw;
            }
        } catch (const PostgresConflict&) {
            if (attempt == Attempts) throw;
        } catch (const PostgresKeyTaken&) {
            // Repeating helps where the work looks for the key first, as AddPlayer does: the next
            // run finds the other row and answers normally. Where it does not, as with a run id
            // already present in AddRun, the insert fails eight times and the exception reaches
            // the caller.
            if (attempt == Attempts) throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(attempt * attempt));
    }
}

// PostgreSQL runs a lone statement as a transaction of its own, so BEGIN and COMMIT would only add
// round trips. Conflicts are still repeated as in Transact. Work with two statements does not
// belong here, because the first would stay if the second failed.
template <typename Work>
auto Alone(PostgresPool& pool, Work&& work) {
    return Transact(pool, std::forward<Work>(work), false);
}

// PlayerAt reads these columns by position, so the two must change together. The table name is
// spelled out because FindPlayerByNameKey joins a second table.
constexpr const char* PlayerFields =
    "SELECT players.id, players.user_name, players.email, players.created, players.last_use, "
    "players.verified, players.referred_by ";

StoredPlayer PlayerAt(const PostgresRows& rows, int row) {
    StoredPlayer player;
    player.Id = rows.Id(row, 0);
    player.UserName = rows.Text(row, 1);
    player.Email = rows.Text(row, 2);
    player.CreateDate = rows.Time(row, 3);
    player.LastUse = rows.Time(row, 4);
    player.Verified = rows.Bool(row, 5);
    // NULL means nobody referred the player, and the field stays unset. Calling Id on it would
    // throw.
    if (!rows.IsNull(row, 6)) player.ReferredBy = rows.Id(row, 6);
    return player;
}

std::optional<StoredPlayer> FirstPlayerOf(const PostgresRows& rows) {
    if (rows.Count() == 0) return std::nullopt;
    return PlayerAt(rows, 0);
}

// RunAt reads these columns by position. The word SELECT is left out so that the same list also
// serves after RETURNING in StoreVerdict.
constexpr const char* RunFields =
    "id, player_id, connection_id, board, status, start_time, end_time, score, check_data, "
    "region";

// withRecording may be true only when the query added recording after RunFields, which makes it
// column 10.
StoredRun RunAt(const PostgresRows& rows, int row, bool withRecording) {
    StoredRun run;
    run.Id = rows.Id(row, 0);
    run.PlayerId = rows.Id(row, 1);
    run.ConnectionId = static_cast<std::int32_t>(rows.Int(row, 2));
    run.Board = rows.Text(row, 3);
    run.RunStatus = static_cast<Status>(rows.Int(row, 4));
    run.StartTime = rows.Time(row, 5);
    // A run that has not been saved yet may have no end time.
    if (!rows.IsNull(row, 6)) run.EndTime = rows.Time(row, 6);
    // A float widened to double for storage narrows back to exactly the same value.
    run.Score = static_cast<float>(rows.Real(row, 7));
    run.CheckData = rows.Id(row, 8);
    run.Region = static_cast<std::int32_t>(rows.Int(row, 9));
    if (withRecording && !rows.IsNull(row, 10)) run.Recording = rows.Blob(row, 10);
    return run;
}

// This number is what the rows hold, so renumbering Status would change the meaning of runs
// already stored.
std::int64_t StatusValue(Status status) {
    return static_cast<std::int64_t>(status);
}

// The queued time also serves as next_try, so the mail is due at once. Callers run this in the
// same transaction as the code it carries.
void QueueMailRow(OneTry& transaction, const QueuedMail& mail) {
    transaction.Run(
        "INSERT INTO mail_queue (sealed, queued, next_try, tries, expires) "
        "VALUES ($1, $2, $2, 0, $3)",
        PostgresValues()
            .Add(std::span<const std::uint8_t>(mail.Sealed))
            .Add(mail.Queued)
            .Add(mail.Expires));
}

// A player has one code row, and a new code overwrites it together with its count of wrong tries.
// The budget in code_try_budgets is left alone, so asking for new codes does not buy more tries.
void PutCodeRow(OneTry& transaction, const StoredCode& code) {
    transaction.Run(
        "INSERT INTO verification_codes (player_id, digest, issued, expires, wrong_tries) "
        "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (player_id) DO UPDATE SET "
        "digest = excluded.digest, issued = excluded.issued, expires = excluded.expires, "
        "wrong_tries = excluded.wrong_tries",
        PostgresValues()
            .Add(code.PlayerId)
            .Add(std::span<const std::uint8_t>(code.CodeDigest))
            .Add(code.IssuedAt)
            .Add(code.ExpiresAt)
            .Add(std::int64_t{code.WrongTries}));
}

constexpr std::int64_t TicksInASecond = 10'000'000;
// LeaseOldestUnverified writes these two statuses into its SQL as the literals 2 and 3. The build
// stops here if the enum moves away from them.
static_assert(static_cast<int>(Status::Saved) == 2 && static_cast<int>(Status::Verifying) == 3);

// Enters a newly listed run on one of its board's lists, where it ranks before its player's
// best so far (faster, then earlier start, then lower id), and moves the list's version when
// it enters the rows that lists are read from.
void EnterList(OneTry& transaction, const StoredRun& run, ListKey list) {
    // A lower score ranks first. Against a best of 61.5, a run of 60.2 replaces the row, and so
    // does another 61.5 with an earlier start; a run of 62 changes nothing.
    const PostgresRows entered = transaction.Run(
        "INSERT INTO best_runs (board, list, player_id, run_id, score, start_time) "
        "VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (board, list, player_id) DO UPDATE SET "
        "run_id = excluded.run_id, score = excluded.score, start_time = excluded.start_time "
        "WHERE (excluded.score, excluded.start_time, excluded.run_id) "
        "< (best_runs.score, best_runs.start_time, best_runs.run_id)",
        PostgresValues()
            .Add(std::string_view(run.Board))
            .Add(std::int64_t{list})
            .Add(run.PlayerId)
            .Add(run.Id)
            .Add(static_cast<double>(run.Score))
            .Add(run.StartTime));
    // The player's best stands, so the list reads as before and its version must not move.
    if (entered.Changed() == 0) return;
    // Counts the rows ahead of the run, stopping at VersionedRows. With 99 ahead the run is row
    // 100 and the version moves; with 100 ahead the SELECT yields no row and nothing is written.
    // The first entry creates version 1, which differs from the 0 that ListVersion reports for a
    // list without a row.
    transaction.Run(
        "INSERT INTO list_versions (board, list, version) SELECT $1, $2, 1 "
        "WHERE (SELECT COUNT(*) FROM (SELECT 1 FROM best_runs WHERE board = $1 AND list = $2 "
        "  AND (score, start_time, run_id) < ($3, $4, $5) LIMIT $6) AS ahead) < $6 "
        "ON CONFLICT (board, list) DO UPDATE SET version = list_versions.version + 1",
        PostgresValues()
            .Add(std::string_view(run.Board))
            .Add(std::int64_t{list})
            .Add(static_cast<double>(run.Score))
            .Add(run.StartTime)
            .Add(run.Id)
            .Add(std::int64_t{LeaderboardStore::VersionedRows}));
}

}  // namespace

// At least one connection is needed: with a capacity of 0, Acquire would wait its full time and
// throw on every call.
PostgresStore::PostgresStore(const Settings& settings)
    : pool(settings.Url, std::max<std::size_t>(1, settings.Connections), settings.ConnectionWait) {
    // The lease is a temporary and goes back to the pool when this statement ends. If the schema
    // cannot be prepared, the exception leaves the constructor and no store exists.
    PreparePostgresSchema(*pool.Acquire());
}

bool PostgresStore::AddConnection(const StoredConnection& connection) {
    return Alone(pool, [&](OneTry& transaction) {
        // A taken id makes the insert skip its row, so the changed count is 0 and the answer
        // false. The creation time also becomes the first last_use.
        return transaction
                   .Run(
                       "INSERT INTO connections (id, client_public_key, sealed_server_keys, "
                       "ip_address, created, last_use) VALUES ($1, $2, $3, $4, $5, $5) "
                       "ON CONFLICT (id) DO NOTHING",
                       PostgresValues()
                           .Add(std::int64_t{connection.Id})
                           .Add(std::span<const std::uint8_t>(connection.ClientPublicKey))
                           .Add(std::span<const std::uint8_t>(connection.SealedServerKeys))
                           .Add(std::string_view(connection.IpAddress))
                           .Add(connection.CreateDate))
                   .Changed() == 1;
    });
}

std::optional<StoredConnection> PostgresStore::FindConnection(std::int32_t id) {
    return Alone(pool, [&](OneTry& transaction) -> std::optional<StoredConnection> {
        const PostgresRows rows = transaction.Run(
            "SELECT client_public_key, sealed_server_keys, ip_address, created FROM connections "
            "WHERE id = $1",
            PostgresValues().Add(std::int64_t{id}));
        if (rows.Count() == 0) return std::nullopt;
        return StoredConnection{id, rows.Blob(0, 0), rows.Blob(0, 1), rows.Text(0, 2),
                                rows.Time(0, 3)};
    });
}

void PostgresStore::TouchConnection(std::int32_t id, DateTime now) {
    Alone(pool, [&](OneTry& transaction) {
        // The condition on last_use keeps a late call with an older time from moving it backwards.
        // An unknown id changes no row and is not an error.
        transaction.Run("UPDATE connections SET last_use = $2 WHERE id = $1 AND last_use < $2",
                        PostgresValues().Add(std::int64_t{id}).Add(now));
    });
}

std::vector<std::int32_t> PostgresStore::RemoveConnectionsUnusedSince(DateTime cutoff, int limit) {
    return Alone(pool, [&](OneTry& transaction) {
        // Rows another process is removing at the same time are left to it.
        const PostgresRows rows = transaction.Run(
            "DELETE FROM connections WHERE id IN (SELECT id FROM connections "
            "WHERE last_use < $1 LIMIT $2 FOR UPDATE SKIP LOCKED) RETURNING id",
            PostgresValues().Add(cutoff).Add(std::int64_t{limit}));
        std::vector<std::int32_t> removed;
        for (int row = 0; row < rows.Count(); ++row) {
            // Only rows this statement really deleted are reported. A result shorter than the
            // limit can also mean that some rows were locked elsewhere.
            removed.push_back(static_cast<std::int32_t>(rows.Int(row, 0)));
        }
        return removed;
    });
}

std::optional<StoredPlayer> PostgresStore::FindPlayer(const Guid& id) {
    return Alone(pool, [&](OneTry& transaction) {
        // The joined text is the same on each call, so a connection still prepares it only once.
        return FirstPlayerOf(transaction.Run(
            std::string(PlayerFields) + "FROM players WHERE id = $1", PostgresValues().Add(id)));
    });
}

std::optional<StoredPlayer> PostgresStore::FindPlayerByEmail(std::string_view email) {
    return Alone(pool, [&](OneTry& transaction) {
        return FirstPlayerOf(
            transaction.Run(std::string(PlayerFields) + "FROM players WHERE email = $1",
                            PostgresValues().Add(email)));
    });
}

std::optional<StoredPlayer> PostgresStore::FindPlayerByNameKey(std::string_view nameKey) {
    return Alone(pool, [&](OneTry& transaction) {
        // A player whose name has no folded key yet is not found this way; UserNamesWithoutKey
        // lists those players.
        return FirstPlayerOf(transaction.Run(
            std::string(PlayerFields) +
                "FROM player_name_keys JOIN players ON players.id = player_name_keys.player_id "
                "WHERE player_name_keys.name_key = $1",
            PostgresValues().Add(nameKey)));
    });
}

LeaderboardStore::AddPlayerResult PostgresStore::AddPlayer(const StoredPlayer& player,
                                                           std::string_view nameKey,
                                                           const StoredCode& code,
                                                           const QueuedMail& mail) {
    // Two registrations of one address or name at once: the second one's insert finds the key
    // taken and its transaction, run again, finds the player.
    return Transact(pool, [&](OneTry& transaction) {
        // The address is checked first, so a registration with both address and name taken is told
        // EmailTaken. Nothing has been written at this point, so the commit that follows keeps no
        // change.
        if (transaction
                .Run("SELECT 1 FROM players WHERE email = $1",
                     PostgresValues().Add(std::string_view(player.Email)))
                .Count() != 0) {
            return AddPlayerResult::EmailTaken;
        }
        // Looks at the plain names as well as the folded keys, because players without a key would
        // be missed by the second table alone.
        if (transaction
                .Run("SELECT 1 FROM players WHERE user_name = $1 UNION ALL "
                     "SELECT 1 FROM player_name_keys WHERE name_key = $2",
                     PostgresValues().Add(std::string_view(player.UserName)).Add(nameKey))
                .Count() != 0) {
            return AddPlayerResult::UserNameTaken;
        }
        PostgresValues values;
        values.Add(player.Id)
            .Add(std::string_view(player.UserName))
            .Add(std::string_view(player.Email))
            .Add(player.CreateDate)
            .Add(player.LastUse)
            .Add(player.Verified);
        if (player.ReferredBy) {
            values.Add(*player.ReferredBy);
        } else {
            // NULL is sent as bytea, the type an id has too, so one prepared statement serves
            // players with and without a referrer.
            values.AddNullBytes();
        }
        transaction.Run(
            "INSERT INTO players (id, user_name, email, created, last_use, verified, referred_by) "
            "VALUES ($1, $2, $3, $4, $5, $6, $7)",
            values);
        transaction.Run("INSERT INTO player_name_keys (name_key, player_id) VALUES ($1, $2)",
                        PostgresValues().Add(nameKey).Add(player.Id));
        // The code and its mail share the player's transaction: no player is stored without a
        // code, and no mail is queued for a registration that failed.
        PutCodeRow(transaction, code);
        QueueMailRow(transaction, mail);
        return AddPlayerResult::Added;
    });
}

std::vector<std::pair<Guid, std::string>> PostgresStore::UserNamesWithoutKey() {
    return Alone(pool, [&](OneTry& transaction) {
        // Reads the players that AddNameKey still has work for, without a limit on how many come
        // back.
        const PostgresRows rows = transaction.Run(
            "SELECT id, user_name FROM players WHERE NOT EXISTS "
            "(SELECT 1 FROM player_name_keys WHERE player_name_keys.player_id = players.id)");
        std::vector<std::pair<Guid, std::string>> names;
        for (int row = 0; row < rows.Count(); ++row) {
            names.emplace_back(rows.Id(row, 0), rows.Text(row, 1));
        }
        return names;
    });
}

bool PostgresStore::AddNameKey(const Guid& playerId, std::string_view nameKey) {
    return Alone(pool, [&](OneTry& transaction) {
        // A conflict with an existing row leaves the table as it was and gives a changed count of
        // 0. The race between two processes adding one key is thus settled by the insert itself,
        // with no query before it.
        return transaction
                   .Run(
                       "INSERT INTO player_name_keys (name_key, player_id) VALUES ($1, $2) "
                       "ON CONFLICT DO NOTHING",
                       PostgresValues().Add(nameKey).Add(playerId))
                   .Changed() == 1;
    });
}

std::optional<StoredCode> PostgresStore::FindCode(const Guid& playerId) {
    // An expired code is returned as well; ExpiresAt is there for the caller to judge.
    return Alone(pool, [&](OneTry& transaction) -> std::optional<StoredCode> {
        const PostgresRows rows = transaction.Run(
            "SELECT digest, issued, expires, wrong_tries FROM verification_codes "
            "WHERE player_id = $1",
            PostgresValues().Add(playerId));
        if (rows.Count() == 0) return std::nullopt;
        StoredCode code;
        code.PlayerId = playerId;
        const Bytes digest = rows.Blob(0, 0);
        // Must come before the copy, which would write past the fixed-size digest if the stored
        // bytes were longer.
        if (digest.size() != code.CodeDigest.size())
            throw StorageError("A stored digest is damaged");
        std::copy(digest.begin(), digest.end(), code.CodeDigest.begin());
        code.IssuedAt = rows.Time(0, 1);
        code.ExpiresAt = rows.Time(0, 2);
        code.WrongTries = static_cast<std::int32_t>(rows.Int(0, 3));
        return code;
    });
}

// One transaction for both, so a replaced code cannot be left without the mail that delivers it.
void PostgresStore::PutCode(const StoredCode& code, const QueuedMail& mail) {
    Transact(pool, [&](OneTry& transaction) {
        PutCodeRow(transaction, code);
        QueueMailRow(transaction, mail);
    });
}

// Two counters limit guessing: a budget per player across codes, and a count on the code itself.
// Wrong and Refused return normally and are committed, so the tries they counted stay counted.
// Throwing or calling Discard for them would hand those tries back.
LeaderboardStore::CodeTry PostgresStore::TryCode(const Guid& playerId,
                                                 const StoredCode::Digest& offered, DateTime now,
                                                 const CodeTryLimits& limits) {
    return Transact(pool, [&](OneTry& transaction) {
        // The budget's row stays locked to the end: tries of one player on several processes
        // take turns.
        const PostgresRows budget = transaction.Run(
            "INSERT INTO code_try_budgets (player_id, window_start, tries) VALUES ($1, $2, 1) "
            "ON CONFLICT (player_id) DO UPDATE SET "
            "tries = CASE WHEN code_try_budgets.window_start <= $3 THEN 1 "
            "  ELSE code_try_budgets.tries + 1 END, "
            "window_start = CASE WHEN code_try_budgets.window_start <= $3 THEN $2 "
            "  ELSE code_try_budgets.window_start END "
            "WHERE code_try_budgets.window_start <= $3 OR code_try_budgets.tries < $4",
            PostgresValues()
                .Add(playerId)
                .Add(now)
                .Add(now.Ticks() - limits.Window.count())
                .Add(std::int64_t{limits.TriesPerWindow}));
        // No row changes when the window is still open and its tries are used up. With 10 tries an
        // hour, the eleventh is refused 59 minutes after the window began; at 60 minutes
        // window_start is no later than $3, and a new window begins with this try as its first.
        if (budget.Changed() != 1) return CodeTry::Refused;

        // The try is counted before the digest is read: however many tries run at once, no
        // more than the code's limit are ever compared.
        const PostgresRows counted = transaction.Run(
            "UPDATE verification_codes SET wrong_tries = wrong_tries + 1 "
            "WHERE player_id = $1 AND wrong_tries < $2 AND expires > $3 RETURNING digest",
            PostgresValues().Add(playerId).Add(std::int64_t{limits.TriesPerCode}).Add(now));
        // Covers a missing code, an expired one and one with no tries left, without telling them
        // apart. With a limit of 5, a code at 4 wrong tries goes to 5 and is compared, while one
        // already at 5 ends here. The player's budget has been charged either way.
        if (counted.Count() == 0) return CodeTry::Refused;
        if (!SameDigest(counted.Blob(0, 0), offered)) return CodeTry::Wrong;
        // Removing the row makes the code work once: offered again, it finds nothing to count and
        // is Refused.
        transaction.Run("DELETE FROM verification_codes WHERE player_id = $1",
                        PostgresValues().Add(playerId));
        transaction.Run("UPDATE players SET verified = TRUE, last_use = $2 WHERE id = $1",
                        PostgresValues().Add(playerId).Add(now));
        return CodeTry::Accepted;
    });
}

void PostgresStore::AddRun(const StoredRun& run) {
    Alone(pool, [&](OneTry& transaction) {
        PostgresValues values;
        values.Add(run.Id)
            .Add(run.PlayerId)
            .Add(std::int64_t{run.ConnectionId})
            .Add(std::string_view(run.Board))
            .Add(StatusValue(run.RunStatus))
            .Add(run.StartTime);
        if (run.EndTime) {
            values.Add(*run.EndTime);
        } else {
            // NULL of the type that a time is sent as, so the prepared statement fits runs with
            // and without an end time.
            values.AddNullInteger();
        }
        values.Add(static_cast<double>(run.Score)).Add(run.CheckData).Add(std::int64_t{run.Region});
        // An empty recording is stored as NULL, which RunAt skips, so it reads back as empty.
        if (run.Recording.empty()) {
            values.AddNullBytes();
        } else {
            values.Add(std::span<const std::uint8_t>(run.Recording));
        }
        transaction.Run(
            "INSERT INTO runs (id, player_id, connection_id, board, status, start_time, end_time, "
            "score, check_data, region, recording) "
            "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11)",
            values);
    });
}

std::optional<StoredRun> PostgresStore::FindRun(const Guid& id, bool withRecording) {
    return Alone(pool, [&](OneTry& transaction) -> std::optional<StoredRun> {
        // The two forms of this query are separate texts and become two prepared statements.
        // Leaving the column out spares the transfer of the recording.
        const PostgresRows rows =
            transaction.Run(std::string("SELECT ") + RunFields +
                                (withRecording ? ", recording" : "") + " FROM runs WHERE id = $1",
                            PostgresValues().Add(id));
        if (rows.Count() == 0) return std::nullopt;
        return RunAt(rows, 0, withRecording);
    });
}

void PostgresStore::GrantSavePermission(const StoredPermission& permission) {
    Transact(pool, [&](OneTry& transaction) {
        // Used permissions stay, because SaveRun needs them to recognise an upload that is sent
        // again. Deleting and inserting in one transaction means a failed insert leaves the
        // earlier permission in force.
        transaction.Run("DELETE FROM save_permissions WHERE run_id = $1 AND NOT used",
                        PostgresValues().Add(permission.RunId));
        transaction.Run(
            "INSERT INTO save_permissions (permission, run_id, score, used) "
            "VALUES ($1, $2, $3, $4)",
            PostgresValues()
                .Add(permission.Permission)
                .Add(permission.RunId)
                .Add(static_cast<double>(permission.Score))
                .Add(permission.Used));
    });
}

std::optional<StoredPermission> PostgresStore::FindSavePermission(const Guid& permission) {
    return Alone(pool, [&](OneTry& transaction) -> std::optional<StoredPermission> {
        const PostgresRows rows = transaction.Run(
            "SELECT run_id, score, used FROM save_permissions WHERE permission = $1",
            PostgresValues().Add(permission));
        if (rows.Count() == 0) return std::nullopt;
        return StoredPermission{permission, rows.Id(0, 0), static_cast<float>(rows.Real(0, 1)),
                                rows.Bool(0, 2)};
    });
}

// Marks the permission used, then moves the run from New to Saved, both in one transaction. The
// changed-row counts decide the outcome, so of two uploads with one permission only one can save.
LeaderboardStore::SaveResult PostgresStore::SaveRun(const Guid& permission, const Guid& runId,
                                                    DateTime endTime,
                                                    std::span<const std::uint8_t> recording) {
    return Transact(pool, [&](OneTry& transaction) {
        // Using the permission locks it: the same upload arriving twice at once is saved once
        // and told SavedBefore the second time.
        if (transaction
                .Run("UPDATE save_permissions SET used = TRUE "
                     "WHERE permission = $1 AND run_id = $2 AND NOT used",
                     PostgresValues().Add(permission).Add(runId))
                .Changed() != 1) {
            // The permission was not free, so this finds out whether it was used by this very
            // upload. It must belong to this run, be used, and the stored recording must match
            // byte for byte; an upload with a different recording is Refused.
            const bool same =
                transaction
                    .Run(
                        "SELECT 1 FROM save_permissions JOIN runs ON runs.id = "
                        "save_permissions.run_id "
                        "WHERE permission = $1 AND run_id = $2 AND used AND status <> $3 "
                        "AND recording = $4",
                        PostgresValues()
                            .Add(permission)
                            .Add(runId)
                            .Add(StatusValue(Status::New))
                            .Add(recording))
                    .Count() != 0;
            return same ? SaveResult::SavedBefore : SaveResult::Refused;
        }
        // Only a run that is still New takes a recording, so a second permission cannot overwrite
        // a saved or judged run. The score comes from the permission's row, not from the caller.
        if (transaction
                .Run("UPDATE runs SET status = $3, end_time = $4, recording = $5, "
                     "score = (SELECT score FROM save_permissions WHERE permission = $2) "
                     "WHERE id = $1 AND status = $6",
                     PostgresValues()
                         .Add(runId)
                         .Add(permission)
                         .Add(StatusValue(Status::Saved))
                         .Add(endTime)
                         .Add(recording)
                         .Add(StatusValue(Status::New)))
                .Changed() != 1) {
            // The permission was marked used above, and returning normally would commit that.
            // Rolling back leaves it unused, as Refused promises to change nothing.
            transaction.Discard();
            return SaveResult::Refused;
        }
        return SaveResult::Saved;
    });
}

std::vector<TopRun> PostgresStore::TopRuns(std::string_view board, ListKey list, int limit) {
    return Alone(pool, [&](OneTry& transaction) {
        // best_runs already holds one row per player and list, so no grouping is needed. The sort
        // order must match the comparison in EnterList, or the version would track other rows than
        // those shown here.
        const PostgresRows rows = transaction.Run(
            "SELECT best.run_id, players.user_name, best.score, best.start_time "
            "FROM best_runs AS best JOIN players ON players.id = best.player_id "
            "WHERE best.board = $1 AND best.list = $2 "
            "ORDER BY best.score, best.start_time, best.run_id LIMIT $3",
            PostgresValues().Add(board).Add(std::int64_t{list}).Add(std::int64_t{limit}));
        std::vector<TopRun> top;
        for (int row = 0; row < rows.Count(); ++row) {
            top.push_back({rows.Id(row, 0), rows.Text(row, 1),
                           static_cast<float>(rows.Real(row, 2)), rows.Time(row, 3)});
        }
        return top;
    });
}

std::int64_t PostgresStore::ListVersion(std::string_view board, ListKey list) {
    return Alone(pool, [&](OneTry& transaction) -> std::int64_t {
        const PostgresRows rows =
            transaction.Run("SELECT version FROM list_versions WHERE board = $1 AND list = $2",
                            PostgresValues().Add(board).Add(std::int64_t{list}));
        // A list that no run has entered has no row. It reads as 0, and its first entry moves it
        // to 1.
        return rows.Count() == 0 ? 0 : rows.Int(0, 0);
    });
}

std::int64_t PostgresStore::CountPlayersFaster(std::string_view board, ListKey list, float score,
                                               const Guid& exceptPlayer, std::int64_t atMost) {
    return Alone(pool, [&](OneTry& transaction) {
        // The inner LIMIT ends the scan early: with atMost 1000 and 5000 faster players the answer
        // is 1000. The comparison is strict, so players with an equal score are not counted.
        return transaction
            .Run(
                "SELECT COUNT(*) FROM (SELECT 1 FROM best_runs WHERE board = $1 AND list = $2 "
                "AND score < $3 AND player_id <> $4 LIMIT $5) AS faster",
                PostgresValues()
                    .Add(board)
                    .Add(std::int64_t{list})
                    .Add(static_cast<double>(score))
                    .Add(exceptPlayer)
                    .Add(atMost))
            .Int(0, 0);
    });
}

std::vector<QueuedMail> PostgresStore::TakeDueMail(DateTime now, DateTime heldUntil, int limit) {
    // Selecting and holding the mail is one statement, so there is no gap in which another sender
    // could pick the same rows. A hold counts as over at the very time in taken_until. Neither
    // tries nor next_try changes here, so mail whose sender died is due again as soon as the hold
    // ends.
    std::vector<QueuedMail> due = Alone(pool, [&](OneTry& transaction) {
        const PostgresRows rows = transaction.Run(
            "UPDATE mail_queue SET taken_until = $2 WHERE id IN (SELECT id FROM mail_queue "
            "WHERE sent IS NULL AND next_try <= $1 AND COALESCE(taken_until, 0) <= $1 "
            "ORDER BY next_try LIMIT $3 FOR UPDATE SKIP LOCKED) "
            "RETURNING id, sealed, queued, expires, tries",
            PostgresValues().Add(now).Add(heldUntil).Add(std::int64_t{limit}));
        std::vector<QueuedMail> taken;
        for (int row = 0; row < rows.Count(); ++row) {
            // Expired mail is handed out too, with its expiry time, since the query does not look
            // at that column.
            taken.push_back({rows.Int(row, 0), rows.Blob(row, 1), rows.Time(row, 2),
                             rows.Time(row, 3), static_cast<std::int32_t>(rows.Int(row, 4))});
        }
        return taken;
    });
    // The rows come back in no set order; the ids count up as mail is queued.
    std::sort(due.begin(), due.end(),
              [](const QueuedMail& a, const QueuedMail& b) { return a.Id < b.Id; });
    return due;
}

void PostgresStore::MarkMailSent(std::int64_t id, DateTime now) {
    // Setting sent takes the row out of TakeDueMail's reach for good, while the row itself
    // remains.
    Alone(pool, [&](OneTry& transaction) {
        // The sealed message goes: a code once mailed is kept nowhere but in its digest.
        transaction.Run("UPDATE mail_queue SET sent = $2, sealed = ''::bytea WHERE id = $1",
                        PostgresValues().Add(id).Add(now));
    });
}

void PostgresStore::PostponeMail(std::int64_t id, DateTime nextTry) {
    Alone(pool, [&](OneTry& transaction) {
        // Clearing taken_until ends the hold early, so that nextTry alone decides when the mail is
        // due. Otherwise a hold that ends later would delay it further.
        transaction.Run(
            "UPDATE mail_queue SET next_try = $2, tries = tries + 1, taken_until = NULL "
            "WHERE id = $1",
            PostgresValues().Add(id).Add(nextTry));
    });
}

// Deletes the row outright, unlike MarkMailSent; an id that is already gone is no error.
void PostgresStore::DropMail(std::int64_t id) {
    Alone(pool, [&](OneTry& transaction) {
        transaction.Run("DELETE FROM mail_queue WHERE id = $1", PostgresValues().Add(id));
    });
}

bool PostgresStore::ReserveMailing(std::string_view address, DateTime now,
                                   const MailingLimits& limits) {
    return Transact(pool, [&](OneTry& transaction) {
        // One reservation at a time, on every process: the counts below stay true until the
        // new row is in.
        transaction.Run("UPDATE mail_sending_turn SET taken = taken + 1 WHERE id = 1");
        const DateTime hourAgo = now - std::chrono::hours(1);
        // Clears old sendings for every recipient, which is why the counts below need no condition
        // on time. One sent exactly an hour ago is removed too.
        transaction.Run("DELETE FROM mail_sendings WHERE sent <= $1",
                        PostgresValues().Add(hourAgo));
        const PostgresRows counts = transaction.Run(
            "SELECT (SELECT COUNT(*) FROM mail_sendings), "
            "(SELECT COUNT(*) FROM mail_sendings WHERE recipient = $1), "
            "(SELECT COALESCE(MAX(sent), 0) FROM mail_sendings WHERE recipient = $1)",
            PostgresValues().Add(address));
        // The new message is not in the counts yet, so the comparisons are strict: with a limit of
        // 600, a count of 599 allows one more and 600 does not. An address without sendings has no
        // last time, only the placeholder 0, so its count is tested before the interval.
        const bool allowed = counts.Int(0, 0) < limits.PerHour &&
                             counts.Int(0, 1) < limits.PerAddressPerHour &&
                             (counts.Int(0, 1) == 0 ||
                              now.Ticks() - counts.Int(0, 2) >= limits.PerAddressInterval.count());
        // Returning commits, so the clearing of old rows is kept even when the message is refused.
        if (!allowed) return false;
        transaction.Run("INSERT INTO mail_sendings (recipient, sent) VALUES ($1, $2)",
                        PostgresValues().Add(address).Add(now));
        return true;
    });
}

// Gives up on runs that have used their hand-outs, then leases the waiting run with the earliest
// end time. The lease grows with the claimed score: with a Base of 60 seconds, a PerClaimedSecond
// of 2 and a score of 30.5, it ends 121 seconds after Now. A missing lease_end counts as 0 and so
// as already over.
VerificationHandOut PostgresStore::LeaseOldestUnverified(const LeaseTerms& terms) {
    return Transact(pool, [&](OneTry& transaction) {
        VerificationHandOut handOut;
        // Every run whose lease ended after its last allowed hand-out: each verifier it was
        // given died or hung on it. Runs another verifier's request is looking at are left to it.
        const PostgresRows givenUp = transaction.Run(
            "UPDATE runs SET status = $2, lease_end = NULL WHERE id IN (SELECT id FROM runs "
            "WHERE status IN (2, 3) AND status = $3 AND COALESCE(lease_end, 0) <= $1 "
            "AND hand_outs >= $4 FOR UPDATE SKIP LOCKED) RETURNING id",
            PostgresValues()
                .Add(terms.Now)
                .Add(StatusValue(Status::Invalid))
                .Add(StatusValue(Status::Verifying))
                .Add(std::int64_t{terms.MaxHandOuts}));
        // This step comes before the search below, because a run with its hand-outs used up would
        // otherwise match there and be leased once more. With MaxHandOuts at 3, a run is judged
        // Invalid when its third lease has ended.
        for (int row = 0; row < givenUp.Count(); ++row)
            handOut.GivenUp.push_back(givenUp.Id(row, 0));

        // A run another verifier is being handed is locked, and skipped: two verifiers never
        // get one run.
        const PostgresRows next = transaction.Run(
            std::string("SELECT ") + RunFields +
                ", recording FROM runs WHERE status IN (2, 3) "
                "AND (status = $1 OR COALESCE(lease_end, 0) <= $2) ORDER BY end_time, id LIMIT 1 "
                "FOR UPDATE SKIP LOCKED",
            PostgresValues().Add(StatusValue(Status::Saved)).Add(terms.Now));
        // Run stays empty when nothing is waiting, but GivenUp may still name runs, and their new
        // status is committed.
        if (next.Count() == 0) return handOut;
        handOut.Run = RunAt(next, 0, true);
        // Scores are finite and positive: the service grants no upload for any other.
        transaction.Run(
            "UPDATE runs SET status = $2, hand_outs = hand_outs + 1, "
            "lease_end = $3 + CAST(TRUNC(score * $4) AS BIGINT) WHERE id = $1",
            PostgresValues()
                .Add(handOut.Run->Id)
                .Add(StatusValue(Status::Verifying))
                .Add(terms.Now + terms.Base)
                .Add(terms.PerClaimedSecond * static_cast<double>(TicksInASecond)));
        // The record was read before the update and still holds the earlier status, so it is
        // brought in line with the row by hand.
        handOut.Run->RunStatus = Status::Verifying;
        return handOut;
    });
}

std::optional<StoredRun> PostgresStore::StoreVerdict(const Guid& runId, Status verdict,
                                                     DateTime now) {
    return Transact(pool, [&](OneTry& transaction) -> std::optional<StoredRun> {
        // Status and lease are tested in the update itself, so a late or repeated verdict matches
        // no row. The lease must end after now, while LeaseOldestUnverified takes runs whose lease
        // ends at or before now; at any one time a run can be judged or leased again, not both.
        const PostgresRows judged = transaction.Run(
            std::string("UPDATE runs SET status = $2, lease_end = NULL "
                        "WHERE id = $1 AND status = $3 AND lease_end > $4 RETURNING ") +
                RunFields,
            PostgresValues()
                .Add(runId)
                .Add(StatusValue(verdict))
                .Add(StatusValue(Status::Verifying))
                .Add(now));
        if (judged.Count() == 0) return std::nullopt;
        // RETURNING gives the values after the update, so RunStatus is already the verdict. The
        // recording is not among them.
        StoredRun run = RunAt(judged, 0, false);
        // An Invalid verdict stops here and touches no list. For a valid one, the entries share
        // the verdict's transaction, so a failure while listing undoes the verdict too.
        if (run.RunStatus == ListedStatus) {
            EnterList(transaction, run, AllTimeList);
            // The month is that of the run's start, not of the verdict, so a run judged after the
            // month has turned still enters the list of the month it began in.
            EnterList(transaction, run, MonthList(run.StartTime));
        }
        return run;
    });
}

}  // namespace Orbvale::Service::Storage
