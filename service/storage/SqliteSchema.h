#pragma once

#include "service/storage/SqliteConnection.h"

namespace Orbvale::Service::Storage {

// Creates the tables and indexes of a new file, and refuses a file written by a newer schema.
void PrepareSchema(SqliteConnection& connection);

}  // namespace Orbvale::Service::Storage
