#pragma once

#include "service/storage/LeaderboardStore.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Orbvale::Service::Storage {

// Whether database names a PostgreSQL database (a postgresql:// or postgres:// URL).
bool IsPostgresUrl(std::string_view database);

// The store the operator named: the PostgreSQL database of a URL, or, when database is empty,
// the embedded store in sqliteFile. Throws StorageError when it cannot be opened.
std::unique_ptr<LeaderboardStore> OpenStore(const std::string& database,
                                            const std::filesystem::path& sqliteFile);

}  // namespace Orbvale::Service::Storage
