/*
 * Turns each call on the store into SQL statements and their rows back into the stored types.
 * Lookups run inside Reading on a pooled connection, while changes are handed to the writer as one
 * function, so steps that belong together share one operation. A run is added, granted a save
 * permission, saved with it, leased out for verification and then given a verdict; its status
 * column guards each of the later moves. The small helpers at the top fix how ids, times and
 * statuses are stored, and the reading and binding halves must stay in step.
 */
#include "service/storage/SqliteStore.h"

#include "service/storage/SqliteMailQueue.h"
#include "service/storage/SqliteSchema.h"
#include "service/storage/SqliteSignIn.h"
#include "service/storage/StorageError.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Orbvale::Service::Storage {

namespace {

using Statement = SqliteConnection::StatementUse;

// Ids are stored as blobs of their raw bytes, so SQL compares them byte for byte. ReadGuid is the
// way back.
void BindGuid(const Statement& statement, int index, const Guid& id) {
    statement->Bind(index, std::span<const std::uint8_t>(id.ToByteArray()));
}

// The statement's own optional Bind can only forward to the types Bind accepts, and Guid is not
// one of them, so NULL is chosen here.
void BindGuid(const Statement& statement, int index, const std::optional<Guid>& id) {
    if (id) {
        BindGuid(statement, index, *id);
    } else {
        statement->BindNull(index);
    }
}

// Times are stored as integer tick counts, which lets SQL order and compare them as plain numbers.
// The kind of the time is not stored; ReadTime marks what it reads as UTC.
void BindTime(const Statement& statement, int index, DateTime time) {
    statement->Bind(index, time.Ticks());
}

void BindTime(const Statement& statement, int index, const std::optional<DateTime>& time) {
    if (time) {
        BindTime(statement, index, *time);
    } else {
        statement->BindNull(index);
    }
}

// The number of the enum value goes into the file, so renumbering Status would change the meaning
// of rows already stored.
void BindStatus(const Statement& statement, int index, Status status) {
    statement->Bind(index, static_cast<std::int64_t>(status));
}

// One tick is 100 nanoseconds. The lease length is worked out in SQL and needs this to turn
// seconds into the unit of lease_end.
constexpr std::int64_t TicksPerSecond = 10'000'000;

// A NULL column reads as an empty blob and so throws here. Columns that may be NULL have to be
// tested with IsNull first, as ReadPlayer does for referred_by.
Guid ReadGuid(const Statement& statement, int column) {
    const Bytes bytes = statement->Blob(column);
    if (bytes.size() != Guid::Size) throw StorageError("A stored id is not 16 bytes long");
    return Guid(std::span<const std::uint8_t, Guid::Size>(bytes.data(), Guid::Size));
}

DateTime ReadTime(const Statement& statement, int column) {
    return DateTime(statement->Int(column),
                    Com::Quarnel::PackrelToolbox::Serialization::DateTimeKind::Utc);
}

// ReadPlayer takes these columns by position, so the two must change together. The space at the
// end lets a WHERE clause be appended directly.
constexpr const char* PlayerColumns =
    "SELECT id, user_name, email, created, last_use, verified, referred_by FROM players ";

// Needs a statement that stands on a row, that is, one whose last Step returned true.
StoredPlayer ReadPlayer(const Statement& row) {
    StoredPlayer player;
    player.Id = ReadGuid(row, 0);
    player.UserName = row->Text(1);
    player.Email = row->Text(2);
    player.CreateDate = ReadTime(row, 3);
    player.LastUse = ReadTime(row, 4);
    player.Verified = row->Int(5) != 0;
    if (!row->IsNull(6)) player.ReferredBy = ReadGuid(row, 6);
    return player;
}

std::optional<StoredPlayer> FirstPlayer(const Statement& query) {
    if (!query->Step()) return std::nullopt;
    return ReadPlayer(query);
}

// Takes the connection instead of calling Reading, so that a lookup by name key can finish on the
// connection it began on.
std::optional<StoredPlayer> FindPlayerById(SqliteConnection& database, const Guid& id) {
    static const std::string byId = std::string(PlayerColumns) + "WHERE id = ?1";
    const Statement query = database.Statement(byId);
    BindGuid(query, 1, id);
    return FirstPlayer(query);
}

// The columns ReadRun reads, the recording last and only when asked for.
std::string RunQuery(bool withRecording) {
    // Columns 0 to 9 keep their numbers with or without the recording, which is why it comes last.
    // Leaving it out spares a lookup from loading the whole blob.
    return std::string(
               "SELECT id, player_id, connection_id, board, status, start_time, end_time, score, "
               "check_data, region") +
           (withRecording ? ", recording" : "") + " FROM runs ";
}

// The flag must be the one RunQuery was given, since column 10 exists only when the recording was
// selected. A NULL end time leaves EndTime as it was, and a NULL recording reads as an empty one.
StoredRun ReadRun(const Statement& row, bool withRecording) {
    StoredRun run;
    run.Id = ReadGuid(row, 0);
    run.PlayerId = ReadGuid(row, 1);
    run.ConnectionId = static_cast<std::int32_t>(row->Int(2));
    run.Board = row->Text(3);
    run.RunStatus = static_cast<Status>(row->Int(4));
    run.StartTime = ReadTime(row, 5);
    if (!row->IsNull(6)) run.EndTime = ReadTime(row, 6);
    run.Score = static_cast<float>(row->Real(7));
    run.CheckData = ReadGuid(row, 8);
    run.Region = static_cast<std::int32_t>(row->Int(9));
    if (withRecording) run.Recording = row->Blob(10);
    return run;
}

std::optional<StoredRun> FindRunById(SqliteConnection& database, const Guid& id,
                                     bool withRecording) {
    static const std::string withIt = RunQuery(true) + "WHERE id = ?1";
    static const std::string withoutIt = RunQuery(false) + "WHERE id = ?1";
    const Statement query = database.Statement(withRecording ? withIt : withoutIt);
    BindGuid(query, 1, id);
    if (!query->Step()) return std::nullopt;
    return ReadRun(query, withRecording);
}

// The query must take its one parameter as ?1 and give a row exactly when the value is in use.
// AddPlayer asks inside the same write operation as its insert, so the answer is not left over
// from an earlier one.
bool IsTaken(SqliteConnection& connection, const char* sql, std::string_view value) {
    const Statement query = connection.Statement(sql);
    query->Bind(1, value);
    return query->Step();
}

// The player's live code, in place of any it had; within the caller's operation.
void PutCodeRow(SqliteConnection& database, const StoredCode& code) {
    // Replacing rewrites the whole row, wrong_tries included, so the count is the one that comes
    // with the new code and the old code's tries do not carry over.
    const Statement upsert = database.Statement(
        "INSERT OR REPLACE INTO verification_codes (player_id, digest, issued, expires, "
        "wrong_tries) VALUES (?1, ?2, ?3, ?4, ?5)");
    BindGuid(upsert, 1, code.PlayerId);
    upsert->Bind(2, std::span<const std::uint8_t>(code.CodeDigest));
    BindTime(upsert, 3, code.IssuedAt);
    BindTime(upsert, 4, code.ExpiresAt);
    upsert->Bind(5, std::int64_t{code.WrongTries});
    upsert->Execute();
}

// SQLite opens a file it may not write read-only, or fails later naming no file; after a
// read-only spell it may even have made its shared-memory file read-only. Each file the store
// uses is checked first, so the error names the one to mend.
const std::filesystem::path& Writable(const std::filesystem::path& file) {
    // The folder counts too, because SQLite creates its side files next to the database. A bare
    // file name has no parent path and stands for the current folder.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    std::vector<std::filesystem::path> used{folder, file};
    // SQLite appends these to the full file name, so store.db has store.db-wal, and the extension
    // is kept.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        used.push_back(file.string() + suffix);
    }
    for (const std::filesystem::path& each : used) {
        // A file that does not exist yet passes, as on the first start, when only the folder is
        // there and has to be writable.
        if (::access(each.c_str(), F_OK) == 0 && ::access(each.c_str(), W_OK) != 0) {
            throw StorageError("The store cannot write " + each.string() + ": " +
                               std::strerror(errno) +
                               "; give the service's user write access to it");
        }
    }
    // Handing the path back lets the check sit in the constructor's initializer list, ahead of the
    // writer that opens the file.
    return file;
}

void PrepareTables(SqliteConnection& database) {
    PrepareSchema(database);
    PrepareSignInTables(database);
}

}  // namespace

// Writable is evaluated before the writer is built, so a file without write access is reported by
// name. The table setup is given to the writer alone; the readers get just the path.
SqliteStore::SqliteStore(const std::filesystem::path& file)
    : writer(Writable(file), PrepareTables), readers(file) {}

// The insert is synced like every commit (it shares the sync with whatever else was written
// at the time): the game does not open a new connection when the service no longer knows its
// own (it goes on being refused until it is restarted), so a connection id must last as
// surely as the reply that hands it out.
bool SqliteStore::AddConnection(const StoredConnection& connection) {
    return writer.Write([&](SqliteConnection& database) {
        // An id already present makes the insert do nothing, so Execute gives 0 and the caller
        // gets false and can try another id. Parameter 5 is used twice, so a new connection starts
        // with last_use equal to created.
        const Statement insert = database.Statement(
            "INSERT OR IGNORE INTO connections (id, client_public_key, sealed_server_keys, "
            "ip_address, created, last_use) VALUES (?1, ?2, ?3, ?4, ?5, ?5)");
        insert->Bind(1, static_cast<std::int64_t>(connection.Id))
            .Bind(2, std::span<const std::uint8_t>(connection.ClientPublicKey))
            .Bind(3, std::span<const std::uint8_t>(connection.SealedServerKeys))
            .Bind(4, std::string_view(connection.IpAddress));
        BindTime(insert, 5, connection.CreateDate);
        return insert->Execute() == 1;
    });
}

std::optional<StoredConnection> SqliteStore::FindConnection(std::int32_t id) {
    return Reading([&](SqliteConnection& database) -> std::optional<StoredConnection> {
        const Statement query = database.Statement(
            "SELECT client_public_key, sealed_server_keys, ip_address, created FROM connections "
            "WHERE id = ?1");
        query->Bind(1, static_cast<std::int64_t>(id));
        if (!query->Step()) return std::nullopt;
        // Result columns count from 0 while parameters count from 1. The id is not selected, as
        // the caller's own value is the one that matched.
        return StoredConnection{id, query->Blob(0), query->Blob(1), query->Text(2),
                                ReadTime(query, 3)};
    });
}

void SqliteStore::TouchConnection(std::int32_t id, DateTime now) {
    writer.Write([&](SqliteConnection& database) {
        // The last_use test lets the time move only forward. Touches at 100 and 90 leave 100 in
        // whichever order they arrive, and a repeat of the same time changes no row. An unknown id
        // is passed over silently.
        const Statement update = database.Statement(
            "UPDATE connections SET last_use = ?2 WHERE id = ?1 AND last_use < ?2");
        update->Bind(1, std::int64_t{id});
        BindTime(update, 2, now);
        update->Execute();
    });
}

std::vector<std::int32_t> SqliteStore::RemoveConnectionsUnusedSince(DateTime cutoff, int limit) {
    return writer.Write([&](SqliteConnection& database) {
        // The limit sits in the inner SELECT because a plain SQLite build does not accept LIMIT on
        // DELETE itself. A connection last used exactly at the cutoff stays. With no ORDER BY,
        // which of the old ones go first is left open, so a caller clearing them all repeats until
        // fewer than the limit come back.
        const Statement remove = database.Statement(
            "DELETE FROM connections WHERE id IN (SELECT id FROM connections WHERE last_use < ?1 "
            "LIMIT ?2) RETURNING id");
        BindTime(remove, 1, cutoff);
        remove->Bind(2, std::int64_t{limit});
        std::vector<std::int32_t> removed;
        while (remove->Step()) removed.push_back(static_cast<std::int32_t>(remove->Int(0)));
        return removed;
    });
}

std::optional<StoredPlayer> SqliteStore::FindPlayer(const Guid& id) {
    return Reading([&](SqliteConnection& database) { return FindPlayerById(database, id); });
}

std::optional<StoredPlayer> SqliteStore::FindPlayerByEmail(std::string_view email) {
    return Reading([&](SqliteConnection& database) {
        const Statement query = database.Statement(std::string(PlayerColumns) + "WHERE email = ?1");
        // The address is compared as given; no change of case or trimming happens here, so it must
        // have the form it was stored in.
        query->Bind(1, email);
        return FirstPlayer(query);
    });
}

std::optional<StoredPlayer> SqliteStore::FindPlayerByNameKey(std::string_view nameKey) {
    return Reading([&](SqliteConnection& database) -> std::optional<StoredPlayer> {
        // Two lookups on one connection: the key leads to an id, and the id to the player's row. A
        // key without an owner ends with no player.
        const std::optional<Guid> id = FindPlayerIdByNameKey(database, nameKey);
        return id ? FindPlayerById(database, *id) : std::nullopt;
    });
}

LeaderboardStore::AddPlayerResult SqliteStore::AddPlayer(const StoredPlayer& player,
                                                         std::string_view nameKey,
                                                         const StoredCode& code,
                                                         const QueuedMail& mail) {
    return writer.Write([&](SqliteConnection& database) {
        // Both checks come before the first insert, so a refusal leaves nothing behind. The email
        // is asked about first, so when email and name are both in use the answer is EmailTaken.
        if (IsTaken(database, "SELECT 1 FROM players WHERE email = ?1", player.Email)) {
            return AddPlayerResult::EmailTaken;
        }
        // The name is refused if it is in use as written or if its key is, so two names that
        // differ but share a key cannot both be added.
        if (IsTaken(database, "SELECT 1 FROM players WHERE user_name = ?1", player.UserName) ||
            IsNameKeyTaken(database, nameKey)) {
            return AddPlayerResult::UserNameTaken;
        }
        {
            const Statement insert = database.Statement(
                "INSERT INTO players (id, user_name, email, created, last_use, verified, "
                "referred_by) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
            BindGuid(insert, 1, player.Id);
            insert->Bind(2, std::string_view(player.UserName))
                .Bind(3, std::string_view(player.Email));
            BindTime(insert, 4, player.CreateDate);
            BindTime(insert, 5, player.LastUse);
            insert->Bind(6, std::int64_t{player.Verified});
            BindGuid(insert, 7, player.ReferredBy);
            insert->Execute();
        }
        // The qualifier is needed: inside the class, plain AddNameKey would find the member of
        // that name and not the free function. The same holds for the mail calls and TryCode
        // below. Key, code and mail belong to the same operation as the player's row, so a new
        // player does not end up without them.
        Storage::AddNameKey(database, nameKey, player.Id);
        PutCodeRow(database, code);
        QueueMail(database, mail);
        return AddPlayerResult::Added;
    });
}

std::vector<std::pair<Guid, std::string>> SqliteStore::UserNamesWithoutKey() {
    return Reading(Storage::UserNamesWithoutKey);
}

bool SqliteStore::AddNameKey(const Guid& playerId, std::string_view nameKey) {
    // The arguments change places here: the free function takes the key before the player. Its
    // result is passed on unchanged.
    return writer.Write(
        [&](SqliteConnection& database) { return AddNameKeyIfFree(database, nameKey, playerId); });
}

// An expired code is returned like any other, with its times and its count of wrong tries, so
// judging it is up to the caller.
std::optional<StoredCode> SqliteStore::FindCode(const Guid& playerId) {
    return Reading([&](SqliteConnection& database) -> std::optional<StoredCode> {
        const Statement query = database.Statement(
            "SELECT digest, issued, expires, wrong_tries FROM verification_codes "
            "WHERE player_id = ?1");
        BindGuid(query, 1, playerId);
        if (!query->Step()) return std::nullopt;
        StoredCode code;
        code.PlayerId = playerId;
        const Bytes digest = query->Blob(0);
        // The copy below writes as many bytes as were read into the digest's own storage, so a
        // longer blob would run past its end and a shorter one would leave part of it unset.
        if (digest.size() != code.CodeDigest.size()) {
            throw StorageError("A stored digest is damaged");
        }
        std::copy(digest.begin(), digest.end(), code.CodeDigest.begin());
        code.IssuedAt = ReadTime(query, 1);
        code.ExpiresAt = ReadTime(query, 2);
        code.WrongTries = static_cast<std::int32_t>(query->Int(3));
        return code;
    });
}

void SqliteStore::PutCode(const StoredCode& code, const QueuedMail& mail) {
    // The code and the mail are written in one operation, so the stored code and the queued
    // message do not come apart.
    writer.Write([&](SqliteConnection& database) {
        PutCodeRow(database, code);
        QueueMail(database, mail);
    });
}

std::vector<QueuedMail> SqliteStore::TakeDueMail(DateTime now, DateTime heldUntil, int limit) {
    // Goes through the writer although it returns rows, unlike the lookups, which use Reading.
    return writer.Write([&](SqliteConnection& database) {
        return Storage::TakeDueMail(database, now, heldUntil, limit);
    });
}

void SqliteStore::MarkMailSent(std::int64_t id, DateTime now) {
    writer.Write([&](SqliteConnection& database) { Storage::MarkMailSent(database, id, now); });
}

void SqliteStore::PostponeMail(std::int64_t id, DateTime nextTry) {
    writer.Write([&](SqliteConnection& database) { Storage::PostponeMail(database, id, nextTry); });
}

void SqliteStore::DropMail(std::int64_t id) {
    writer.Write([&](SqliteConnection& database) { Storage::DropMail(database, id); });
}

bool SqliteStore::ReserveMailing(std::string_view address, DateTime now,
                                 const MailingLimits& limits) {
    return writer.Write([&](SqliteConnection& database) {
        return Storage::ReserveMailing(database, address, now, limits);
    });
}

LeaderboardStore::CodeTry SqliteStore::TryCode(const Guid& playerId,
                                               const StoredCode::Digest& offered, DateTime now,
                                               const CodeTryLimits& limits) {
    return writer.Write([&](SqliteConnection& database) {
        return Storage::TryCode(database, playerId, offered, now, limits);
    });
}

void SqliteStore::AddRun(const StoredRun& run) {
    writer.Write([&](SqliteConnection& database) {
        const Statement insert = database.Statement(
            "INSERT INTO runs (id, player_id, connection_id, board, status, start_time, "
            "end_time, score, check_data, region, recording) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
        BindGuid(insert, 1, run.Id);
        BindGuid(insert, 2, run.PlayerId);
        insert->Bind(3, std::int64_t{run.ConnectionId}).Bind(4, std::string_view(run.Board));
        BindStatus(insert, 5, run.RunStatus);
        BindTime(insert, 6, run.StartTime);
        BindTime(insert, 7, run.EndTime);
        // Widening a float to a double is exact, so ReadRun gets the same score back when it
        // narrows the value again.
        insert->Bind(8, static_cast<double>(run.Score));
        BindGuid(insert, 9, run.CheckData);
        insert->Bind(10, std::int64_t{run.Region});
        // Bind would store an empty blob, which is not NULL. A run without a recording is kept as
        // NULL instead, and ReadRun turns that back into an empty vector.
        if (run.Recording.empty()) {
            insert->BindNull(11);
        } else {
            insert->Bind(11, std::span<const std::uint8_t>(run.Recording));
        }
        insert->Execute();
    });
}

// Without the recording the result's Recording stays empty, which looks the same as a run that has
// none.
std::optional<StoredRun> SqliteStore::FindRun(const Guid& id, bool withRecording) {
    return Reading(
        [&](SqliteConnection& database) { return FindRunById(database, id, withRecording); });
}

void SqliteStore::GrantSavePermission(const StoredPermission& permission) {
    writer.Write([&](SqliteConnection& database) {
        {
            // A new grant takes the place of the run's unused one, so an older permission that was
            // never used stops working. Used ones stay, because SaveRun needs them to recognise a
            // repeated upload.
            const Statement remove =
                database.Statement("DELETE FROM save_permissions WHERE run_id = ?1 AND used = 0");
            BindGuid(remove, 1, permission.RunId);
            remove->Execute();
        }
        const Statement insert = database.Statement(
            "INSERT INTO save_permissions (permission, run_id, score, used) "
            "VALUES (?1, ?2, ?3, ?4)");
        BindGuid(insert, 1, permission.Permission);
        BindGuid(insert, 2, permission.RunId);
        insert->Bind(3, static_cast<double>(permission.Score))
            .Bind(4, std::int64_t{permission.Used});
        insert->Execute();
    });
}

// Finds used permissions as well as unused ones; the flag in the result tells them apart.
std::optional<StoredPermission> SqliteStore::FindSavePermission(const Guid& permission) {
    return Reading([&](SqliteConnection& database) -> std::optional<StoredPermission> {
        const Statement query = database.Statement(
            "SELECT run_id, score, used FROM save_permissions WHERE permission = ?1");
        BindGuid(query, 1, permission);
        if (!query->Step()) return std::nullopt;
        return StoredPermission{permission, ReadGuid(query, 0), static_cast<float>(query->Real(1)),
                                query->Int(2) != 0};
    });
}

LeaderboardStore::SaveResult SqliteStore::SaveRun(const Guid& permission, const Guid& runId,
                                                  DateTime endTime,
                                                  std::span<const std::uint8_t> recording) {
    return writer.Write([&](SqliteConnection& database) {
        // The run is saved only by an unused permission of its own, and the permission used
        // only with it: both or neither.
        {
            // One statement checks and saves: the run must still be New and the permission must be
            // unused and granted for this very run. The score is copied from the permission, not
            // taken from the caller. With a permission granted for 42.5, the run becomes Saved
            // with score 42.5.
            const Statement save = database.Statement(
                "UPDATE runs SET status = ?3, end_time = ?4, recording = ?5, score = "
                "(SELECT score FROM save_permissions WHERE permission = ?2) "
                "WHERE id = ?1 AND status = ?6 AND EXISTS (SELECT 1 FROM save_permissions "
                "WHERE permission = ?2 AND run_id = ?1 AND used = 0)");
            BindGuid(save, 1, runId);
            BindGuid(save, 2, permission);
            BindStatus(save, 3, Status::Saved);
            BindTime(save, 4, endTime);
            save->Bind(5, recording);
            BindStatus(save, 6, Status::New);
            // No changed row means that one of the conditions failed, and the query further down
            // finds out whether this is a repeat.
            if (save->Execute() == 1) {
                const Statement use = database.Statement(
                    "UPDATE save_permissions SET used = 1 WHERE permission = ?1");
                BindGuid(use, 1, permission);
                use->Execute();
                return SaveResult::Saved;
            }
        }
        // Lets a client that missed the reply send the same upload again. The permission must be
        // used, belong to this run, and the stored recording must match byte for byte; another
        // recording is Refused. Any status but New will do, so a repeat is still recognised after
        // verification has begun or ended.
        const Statement same = database.Statement(
            "SELECT 1 FROM save_permissions JOIN runs ON runs.id = save_permissions.run_id "
            "WHERE permission = ?1 AND run_id = ?2 AND used = 1 AND status <> ?3 "
            "AND recording = ?4");
        BindGuid(same, 1, permission);
        BindGuid(same, 2, runId);
        BindStatus(same, 3, Status::New);
        // An empty recording is bound as an empty blob here and in the update above. As NULL it
        // would equal nothing, and its repeat would be refused.
        same->Bind(4, recording);
        return same->Step() ? SaveResult::SavedBefore : SaveResult::Refused;
    });
}

std::vector<TopRun> SqliteStore::TopRuns(std::string_view board, ListKey list, int limit) {
    return Reading([&](SqliteConnection& database) {
        // Lower scores rank first. Equal scores go to the earlier start and then to the smaller
        // id, so the order is the same on each call. SQLite takes a negative limit as no limit.
        const Statement query = database.Statement(
            "SELECT best.run_id, players.user_name, best.score, best.start_time "
            "FROM best_runs AS best JOIN players ON players.id = best.player_id "
            "WHERE best.board = ?1 AND best.list = ?2 "
            "ORDER BY best.score, best.start_time, best.run_id LIMIT ?3");
        query->Bind(1, board).Bind(2, std::int64_t{list}).Bind(3, std::int64_t{limit});
        std::vector<TopRun> rows;
        while (query->Step()) {
            rows.push_back({ReadGuid(query, 0), query->Text(1), static_cast<float>(query->Real(2)),
                            ReadTime(query, 3)});
        }
        return rows;
    });
}

std::int64_t SqliteStore::ListVersion(std::string_view board, ListKey list) {
    return Reading([&](SqliteConnection& database) -> std::int64_t {
        const Statement query =
            database.Statement("SELECT version FROM list_versions WHERE board = ?1 AND list = ?2");
        query->Bind(1, board).Bind(2, std::int64_t{list});
        // A list with no version row reads as version 0.
        return query->Step() ? query->Int(0) : 0;
    });
}

std::int64_t SqliteStore::CountPlayersFaster(std::string_view board, ListKey list, float score,
                                             const Guid& exceptPlayer, std::int64_t atMost) {
    return Reading([&](SqliteConnection& database) -> std::int64_t {
        // The inner LIMIT stops the count early: with 500 faster entries and atMost 100 the result
        // is 100, and the rest are not visited. Equal scores do not count as faster, and the
        // excepted player's own entry is left out.
        const Statement query = database.Statement(
            "SELECT COUNT(*) FROM (SELECT 1 FROM best_runs WHERE board = ?1 AND list = ?2 "
            "AND score < ?3 AND player_id <> ?4 LIMIT ?5)");
        query->Bind(1, board).Bind(2, std::int64_t{list}).Bind(3, static_cast<double>(score));
        BindGuid(query, 4, exceptPlayer);
        query->Bind(5, atMost);
        return query->Step() ? query->Int(0) : 0;
    });
}

namespace {

// Runs waiting for a verdict are Saved (2) or Verifying (3); the literal statuses let SQLite
// walk the queue's partial index in order.
constexpr const char* AwaitingVerdict = "status IN (2, 3) ";
// The literals above cannot follow the enum by themselves, so a renumbered status stops the build
// here.
static_assert(static_cast<int>(Status::Saved) == 2 && static_cast<int>(Status::Verifying) == 3);

// Judges Invalid every run whose lease ended after its last allowed hand-out: each verifier it
// was given died or hung on it.
std::vector<Guid> GiveUpUnanswered(SqliteConnection& database, const LeaseTerms& terms) {
    // The ids are collected first and the rows changed afterwards, so the query is not walking the
    // table while its rows are being updated.
    std::vector<Guid> givenUp;
    {
        // A missing lease end counts as 0 and so as over. With MaxHandOuts 3, a run handed out
        // three times whose lease ended at 1000 is given up when Now is 1000 or later; after two
        // hand-outs it is left for another lease.
        const Statement query = database.Statement(
            "SELECT id FROM runs WHERE status = ?1 AND COALESCE(lease_end, 0) <= ?2 "
            "AND hand_outs >= ?3");
        BindStatus(query, 1, Status::Verifying);
        BindTime(query, 2, terms.Now);
        query->Bind(3, std::int64_t{terms.MaxHandOuts});
        while (query->Step()) givenUp.push_back(ReadGuid(query, 0));
    }
    for (const Guid& id : givenUp) {
        const Statement update =
            database.Statement("UPDATE runs SET status = ?2, lease_end = NULL WHERE id = ?1");
        BindGuid(update, 1, id);
        BindStatus(update, 2, Status::Invalid);
        update->Execute();
    }
    return givenUp;
}

}  // namespace

VerificationHandOut SqliteStore::LeaseOldestUnverified(const LeaseTerms& terms) {
    return writer.Write([&](SqliteConnection& database) {
        VerificationHandOut handOut;
        // Comes before the search, so a run that has used up its hand-outs is already Invalid and
        // cannot be picked again.
        handOut.GivenUp = GiveUpUnanswered(database, terms);
        {
            const Statement query = database.Statement(
                RunQuery(true) + "WHERE " + AwaitingVerdict +
                "AND (status = ?1 OR COALESCE(lease_end, 0) <= ?2) ORDER BY end_time, id LIMIT 1");
            // A Saved run is free to take, while one in Verifying is taken only once its lease is
            // over. The earliest end time wins, with the id deciding ties.
            BindStatus(query, 1, Status::Saved);
            BindTime(query, 2, terms.Now);
            if (query->Step()) handOut.Run = ReadRun(query, true);
        }
        if (handOut.Run) {
            // Scores are finite and positive: the service grants no upload for any other.
            const Statement update = database.Statement(
                "UPDATE runs SET status = ?2, hand_outs = hand_outs + 1, "
                "lease_end = ?3 + CAST(score * ?4 AS INTEGER) WHERE id = ?1");
            BindGuid(update, 1, handOut.Run->Id);
            BindStatus(update, 2, Status::Verifying);
            // The lease grows with the claimed score. With a Base of 60 seconds, PerClaimedSecond
            // 2 and a score of 30.5, parameter 4 is 20,000,000 and the product 610,000,000 ticks,
            // or 61 seconds, so the lease ends 121 seconds after Now.
            update->Bind(3, (terms.Now + terms.Base).Ticks())
                .Bind(4, terms.PerClaimedSecond * static_cast<double>(TicksPerSecond));
            update->Execute();
            // The run was read before the update, so its status is brought in line with the row by
            // hand.
            handOut.Run->RunStatus = Status::Verifying;
        }
        return handOut;
    });
}

std::optional<StoredRun> SqliteStore::StoreVerdict(const Guid& runId, Status verdict,
                                                   DateTime now) {
    return writer.Write([&](SqliteConnection& database) -> std::optional<StoredRun> {
        {
            // A verdict counts only while the run is Verifying and its lease has not ended. The
            // test is strict where the hand-out uses <=, so at the exact end the run is free for
            // the next lease and a verdict is too late. Clearing the lease and leaving Verifying
            // also makes a second verdict change nothing.
            const Statement update = database.Statement(
                "UPDATE runs SET status = ?2, lease_end = NULL "
                "WHERE id = ?1 AND status = ?3 AND lease_end > ?4");
            BindGuid(update, 1, runId);
            BindStatus(update, 2, verdict);
            BindStatus(update, 3, Status::Verifying);
            BindTime(update, 4, now);
            if (update->Execute() != 1) return std::nullopt;
        }
        // Read back in the same operation, so the caller gets the row as the verdict left it,
        // without the recording.
        return FindRunById(database, runId, false);
    });
}

}  // namespace Orbvale::Service::Storage
