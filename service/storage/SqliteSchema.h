#pragma once

#include "service/storage/SqliteConnection.h"

namespace Orbvale::Service::Storage {

// Creates the tables and indexes of a new file, and refuses a file written by a newer schema.
void PrepareSchema(SqliteConnection& connection);

// Lists every Valid run afresh, for runs written past the triggers that list them one by one:
// a store from before the best-run table, or runs loaded in bulk.
void RebuildBestRuns(SqliteConnection& connection);

}  // namespace Orbvale::Service::Storage
