#pragma once

#include "service/storage/LeaderboardStore.h"
#include "service/storage/SqliteConnection.h"
#include "service/storage/StoredRecords.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The outgoing mail, kept in the store so that a message is queued by the same transaction as
// the code it carries and survives any crash after it.
namespace Orbvale::Service::Storage {

// Within the caller's transaction.
void QueueMail(SqliteConnection& connection, const QueuedMail& mail);

std::vector<QueuedMail> TakeDueMail(SqliteConnection& connection, DateTime now, DateTime heldUntil,
                                    int limit);
void MarkMailSent(SqliteConnection& connection, std::int64_t id, DateTime now);
void PostponeMail(SqliteConnection& connection, std::int64_t id, DateTime nextTry);
void DropMail(SqliteConnection& connection, std::int64_t id);
bool ReserveMailing(SqliteConnection& connection, std::string_view address, DateTime now,
                    const LeaderboardStore::MailingLimits& limits);

}  // namespace Orbvale::Service::Storage
