/*
 * Chooses the storage back end from the database string alone: empty means SQLite in the given
 * file, a PostgreSQL URL prefix means PostgreSQL with default pool settings, and other text throws
 * before a store is built.
 */
#include "service/storage/OpenStore.h"

#include "service/storage/PostgresStore.h"
#include "service/storage/SqliteStore.h"

namespace Orbvale::Service::Storage {

bool IsPostgresUrl(std::string_view database) {
    return database.starts_with("postgresql://") || database.starts_with("postgres://");
}

std::unique_ptr<LeaderboardStore> OpenStore(const std::string& database,
                                            const std::filesystem::path& sqliteFile) {
    if (database.empty()) return std::make_unique<SqliteStore>(sqliteFile);
    if (!IsPostgresUrl(database)) {
        throw StorageError("The database is not a postgresql:// URL");
    }
    PostgresStore::Settings settings;
    settings.Url = database;
    return std::make_unique<PostgresStore>(settings);
}

}  // namespace Orbvale::Service::Storage
