#include "service/storage/SqliteMailQueue.h"

namespace Orbvale::Service::Storage {

namespace {

using Statement = SqliteConnection::StatementUse;

}  // namespace

void QueueMail(SqliteConnection& connection, const QueuedMail& mail) {
    const Statement insert = connection.Statement(
        "INSERT INTO mail_queue (sealed, queued, next_try, tries, expires) "
        "VALUES (?1, ?2, ?2, 0, ?3)");
    insert->Bind(1, std::span<const std::uint8_t>(mail.Sealed))
        .Bind(2, mail.Queued.Ticks())
        .Bind(3, mail.Expires.Ticks());
    insert->Execute();
}

std::vector<QueuedMail> DueMail(SqliteConnection& connection, DateTime now, int limit) {
    const Statement query = connection.Statement(
        "SELECT id, sealed, queued, expires, tries FROM mail_queue "
        "WHERE sent IS NULL AND next_try <= ?1 ORDER BY next_try LIMIT ?2");
    query->Bind(1, now.Ticks()).Bind(2, std::int64_t{limit});
    std::vector<QueuedMail> due;
    const auto time = [&](int column) {
        return DateTime(query->Int(column),
                        Com::Quarnel::PackrelToolbox::Serialization::DateTimeKind::Utc);
    };
    while (query->Step()) {
        due.push_back({query->Int(0), query->Blob(1), time(2), time(3),
                       static_cast<std::int32_t>(query->Int(4))});
    }
    return due;
}

void MarkMailSent(SqliteConnection& connection, std::int64_t id, DateTime now) {
    // The sealed message goes: a code once mailed is kept nowhere but in its digest.
    const Statement update =
        connection.Statement("UPDATE mail_queue SET sent = ?2, sealed = x'' WHERE id = ?1");
    update->Bind(1, id).Bind(2, now.Ticks());
    update->Execute();
}

void PostponeMail(SqliteConnection& connection, std::int64_t id, DateTime nextTry) {
    const Statement update = connection.Statement(
        "UPDATE mail_queue SET next_try = ?2, tries = tries + 1 WHERE id = ?1");
    update->Bind(1, id).Bind(2, nextTry.Ticks());
    update->Execute();
}

void DropMail(SqliteConnection& connection, std::int64_t id) {
    const Statement remove = connection.Statement("DELETE FROM mail_queue WHERE id = ?1");
    remove->Bind(1, id);
    remove->Execute();
}

}  // namespace Orbvale::Service::Storage
