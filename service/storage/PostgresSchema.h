#pragma once

#include "service/storage/PostgresConnection.h"

namespace Orbvale::Service::Storage {

// Brings the database's schema to the version this service writes, one numbered step at a time,
// each step in the transaction that records its number; refuses a database written by a newer
// service. Any number of processes may start at once: one of them takes each step.
void PreparePostgresSchema(PostgresConnection& connection);

}  // namespace Orbvale::Service::Storage
