#pragma once

#include "service/storage/SqliteConnection.h"
#include "service/storage/StoredRecords.h"

#include <cstdint>
#include <vector>

// The outgoing mail, kept in the store so that a message is queued by the same transaction as
// the code it carries and survives any crash after it.
namespace Orbvale::Service::Storage {

// Within the caller's transaction.
void QueueMail(SqliteConnection& connection, const QueuedMail& mail);

std::vector<QueuedMail> DueMail(SqliteConnection& connection, DateTime now, int limit);
void MarkMailSent(SqliteConnection& connection, std::int64_t id, DateTime now);
void PostponeMail(SqliteConnection& connection, std::int64_t id, DateTime nextTry);
void DropMail(SqliteConnection& connection, std::int64_t id);

}  // namespace Orbvale::Service::Storage
