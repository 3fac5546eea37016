#pragma once

#include "service/storage/LeaderboardStore.h"
#include "service/storage/SqliteConnection.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What guards signing in, kept beside the players: the folded user names that must stay unique,
// and each player's budget of code tries across all codes.
namespace Orbvale::Service::Storage {

// Creates the tables when the store does not have them yet.
void PrepareSignInTables(SqliteConnection& connection);

bool IsNameKeyTaken(SqliteConnection& connection, std::string_view nameKey);
// Within the caller's transaction.
void AddNameKey(SqliteConnection& connection, std::string_view nameKey, const Guid& playerId);
std::optional<Guid> FindPlayerIdByNameKey(SqliteConnection& connection, std::string_view nameKey);
std::vector<std::pair<Guid, std::string>> UserNamesWithoutKey(SqliteConnection& connection);
// False, storing nothing, when another player holds the key already.
bool AddNameKeyIfFree(SqliteConnection& connection, std::string_view nameKey, const Guid& playerId);

// One counted try of the player's live code, within the caller's transaction.
LeaderboardStore::CodeTry TryCode(SqliteConnection& connection, const Guid& playerId,
                                  const StoredCode::Digest& offered, DateTime now,
                                  const LeaderboardStore::CodeTryLimits& limits);

}  // namespace Orbvale::Service::Storage
