/*
 * Keeps one name key per player and checks the codes players sign in with. The name key functions
 * look keys up, add them, and fill them in for players who have none. TryCode first charges the
 * player's budget, then the code's own count, and compares digests only when both allow it; a
 * match uses up the code and marks the player verified. TryCode opens no transaction, and its
 * counts last only if the caller commits, after a refused or wrong try as well.
 */
#include "service/storage/SqliteSignIn.h"

#include "service/storage/SameDigest.h"
#include "service/storage/SqliteTransaction.h"

namespace Orbvale::Service::Storage {

namespace {

using Statement = SqliteConnection::StatementUse;

// Both tables stand outside the numbered schema steps, so they are created with IF NOT EXISTS and
// can be prepared again on a store that has them. Their rows refer to players, which must exist
// before a row is added.
constexpr const char* SignInTables = R"sql(
CREATE TABLE IF NOT EXISTS player_name_keys (
    name_key TEXT PRIMARY KEY,
    player_id BLOB NOT NULL UNIQUE REFERENCES players(id)
);
CREATE TABLE IF NOT EXISTS code_try_budgets (
    player_id BLOB PRIMARY KEY REFERENCES players(id),
    window_start INTEGER NOT NULL,
    tries INTEGER NOT NULL
);
)sql";

// Takes one try from the player's budget: a new window starts once the old one is over. False,
// counting nothing, when the window's tries are spent.
bool TakeFromBudget(SqliteConnection& connection, std::span<const std::uint8_t> player,
                    DateTime now, const LeaderboardStore::CodeTryLimits& limits) {
    // ?3 is the latest start a finished window can have. With a window of 60 minutes and 10 tries,
    // a window begun at 12:00 counts up to 10; an eleventh try at 12:59 fails the WHERE, so no row
    // changes and the result is false. At 13:00 the window is over, and tries becomes 1 with a new
    // start. Both CASE expressions see the row's old values, so their order does not matter.
    const Statement upsert = connection.Statement(
        "INSERT INTO code_try_budgets (player_id, window_start, tries) VALUES (?1, ?2, 1) "
        "ON CONFLICT (player_id) DO UPDATE SET "
        "tries = CASE WHEN window_start <= ?3 THEN 1 ELSE tries + 1 END, "
        "window_start = CASE WHEN window_start <= ?3 THEN ?2 ELSE window_start END "
        "WHERE window_start <= ?3 OR tries < ?4");
    upsert->Bind(1, player)
        .Bind(2, now.Ticks())
        .Bind(3, now.Ticks() - limits.Window.count())
        .Bind(4, std::int64_t{limits.TriesPerWindow});
    return upsert->Execute() == 1;
}

}  // namespace

void PrepareSignInTables(SqliteConnection& connection) {
    SqliteTransaction transaction(connection);
    connection.ExecuteScript(SignInTables);
    transaction.Commit();
}

bool IsNameKeyTaken(SqliteConnection& connection, std::string_view nameKey) {
    const Statement query =
        connection.Statement("SELECT 1 FROM player_name_keys WHERE name_key = ?1");
    query->Bind(1, nameKey);
    return query->Step();
}

void AddNameKey(SqliteConnection& connection, std::string_view nameKey, const Guid& playerId) {
    const auto id = playerId.ToByteArray();
    const Statement insert =
        connection.Statement("INSERT INTO player_name_keys (name_key, player_id) VALUES (?1, ?2)");
    insert->Bind(1, nameKey).Bind(2, std::span<const std::uint8_t>(id));
    insert->Execute();
}

std::optional<Guid> FindPlayerIdByNameKey(SqliteConnection& connection, std::string_view nameKey) {
    const Statement query =
        connection.Statement("SELECT player_id FROM player_name_keys WHERE name_key = ?1");
    query->Bind(1, nameKey);
    if (!query->Step()) return std::nullopt;
    const Bytes id = query->Blob(0);
    // The fixed-size span below needs exactly Guid::Size bytes, so an id of another length counts
    // as no player found.
    if (id.size() != Guid::Size) return std::nullopt;
    return Guid(std::span<const std::uint8_t, Guid::Size>(id.data(), Guid::Size));
}

std::vector<std::pair<Guid, std::string>> UserNamesWithoutKey(SqliteConnection& connection) {
    // NOT IN relies on player_id being NOT NULL: a single null in the inner list would leave the
    // query without rows. The names are collected before returning, so the caller can add keys
    // with no read still open.
    const Statement query = connection.Statement(
        "SELECT id, user_name FROM players "
        "WHERE id NOT IN (SELECT player_id FROM player_name_keys)");
    std::vector<std::pair<Guid, std::string>> names;
    while (query->Step()) {
        const Bytes id = query->Blob(0);
        if (id.size() != Guid::Size) continue;
        names.emplace_back(Guid(std::span<const std::uint8_t, Guid::Size>(id.data(), Guid::Size)),
                           query->Text(1));
    }
    return names;
}

bool AddNameKeyIfFree(SqliteConnection& connection, std::string_view nameKey,
                      const Guid& playerId) {
    const auto id = playerId.ToByteArray();
    // OR IGNORE passes over a key already taken and also a player who already has a key, as both
    // columns are unique; either way no row changes and the result is false. It does not cover the
    // foreign key, so an unknown player is still an error.
    const Statement insert = connection.Statement(
        "INSERT OR IGNORE INTO player_name_keys (name_key, player_id) VALUES (?1, ?2)");
    insert->Bind(1, nameKey).Bind(2, std::span<const std::uint8_t>(id));
    return insert->Execute() == 1;
}

LeaderboardStore::CodeTry TryCode(SqliteConnection& connection, const Guid& playerId,
                                  const StoredCode::Digest& offered, DateTime now,
                                  const LeaderboardStore::CodeTryLimits& limits) {
    using CodeTry = LeaderboardStore::CodeTry;
    const auto id = playerId.ToByteArray();
    const std::span<const std::uint8_t> player(id);
    // The budget is charged even when the player turns out to have no live code, so a later
    // refusal still costs a try.
    if (!TakeFromBudget(connection, player, now, limits)) return CodeTry::Refused;

    // The try is counted before the digest is read: however many tries run at once, no more
    // than the code's limit are ever compared.
    std::optional<Bytes> digest;
    {
        // With TriesPerCode at 5, a count of 4 becomes 5 and the digest is returned; the next try
        // finds 5, matches no row and is refused. A code is already dead at the very tick it
        // expires. The right code is counted too, which does no harm because its row is then
        // deleted.
        const Statement count = connection.Statement(
            "UPDATE verification_codes SET wrong_tries = wrong_tries + 1 "
            "WHERE player_id = ?1 AND wrong_tries < ?2 AND expires > ?3 RETURNING digest");
        count->Bind(1, player).Bind(2, std::int64_t{limits.TriesPerCode}).Bind(3, now.Ticks());
        if (count->Step()) digest = count->Blob(0);
    }
    if (!digest) return CodeTry::Refused;
    if (!SameDigest(*digest, offered)) return CodeTry::Wrong;
    {
        // Deleting the row makes the code work once; a second try with it finds nothing and is
        // refused.
        const Statement remove =
            connection.Statement("DELETE FROM verification_codes WHERE player_id = ?1");
        remove->Bind(1, player);
        remove->Execute();
    }
    {
        const Statement verify =
            connection.Statement("UPDATE players SET verified = 1, last_use = ?2 WHERE id = ?1");
        verify->Bind(1, player).Bind(2, now.Ticks());
        verify->Execute();
    }
    return CodeTry::Accepted;
}

}  // namespace Orbvale::Service::Storage
