/*
 * Keeps outgoing mail and a record of recent sendings in two tables of the store. A queued row is
 * due at once, is held for one sender by TakeDueMail, and is then closed by MarkMailSent, put back
 * by PostponeMail or deleted by DropMail. If none of these happens, the hold runs out and the row
 * can be taken again. ReserveMailing works on the record of sendings alone and touches no queued
 * row. No function here opens a transaction, so grouping the calls is up to the caller.
 */
#include "service/storage/SqliteMailQueue.h"

#include <algorithm>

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

std::vector<QueuedMail> TakeDueMail(SqliteConnection& connection, DateTime now, DateTime heldUntil,
                                    int limit) {
    // Choosing and holding happen in one statement, so two senders cannot take the same row while
    // its hold lasts. With a hold until 12:05, a take at 12:04 passes the row over and one at
    // 12:05 gets it again. Taking leaves tries as it was; PostponeMail raises it.
    const Statement query = connection.Statement(
        "UPDATE mail_queue SET taken_until = ?2 WHERE id IN (SELECT id FROM mail_queue "
        "WHERE sent IS NULL AND next_try <= ?1 AND COALESCE(taken_until, 0) <= ?1 "
        "ORDER BY next_try LIMIT ?3) "
        "RETURNING id, sealed, queued, expires, tries");
    query->Bind(1, now.Ticks()).Bind(2, heldUntil.Ticks()).Bind(3, std::int64_t{limit});
    std::vector<QueuedMail> due;
    const auto time = [&](int column) {
        return DateTime(query->Int(column),
                        Com::Quarnel::PackrelToolbox::Serialization::DateTimeKind::Utc);
    };
    while (query->Step()) {
        due.push_back({query->Int(0), query->Blob(1), time(2), time(3),
                       static_cast<std::int32_t>(query->Int(4))});
    }
    // RETURNING gives the rows in no set order; the ids count up as mail is queued.
    std::sort(due.begin(), due.end(),
              [](const QueuedMail& a, const QueuedMail& b) { return a.Id < b.Id; });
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
    // The hold is cleared so that next_try alone decides when the row is due again; a hold ending
    // later would keep it back.
    const Statement update = connection.Statement(
        "UPDATE mail_queue SET next_try = ?2, tries = tries + 1, taken_until = NULL "
        "WHERE id = ?1");
    update->Bind(1, id).Bind(2, nextTry.Ticks());
    update->Execute();
}

void DropMail(SqliteConnection& connection, std::int64_t id) {
    const Statement remove = connection.Statement("DELETE FROM mail_queue WHERE id = ?1");
    remove->Bind(1, id);
    remove->Execute();
}

bool ReserveMailing(SqliteConnection& connection, std::string_view address, DateTime now,
                    const LeaderboardStore::MailingLimits& limits) {
    // On the one writing connection: no other write comes between the counts and the new row.
    {
        // Rows an hour old or more go first, so the counts below need no time condition.
        const Statement forget = connection.Statement("DELETE FROM mail_sendings WHERE sent <= ?1");
        forget->Bind(1, (now - std::chrono::hours(1)).Ticks());
        forget->Execute();
    }
    {
        const Statement counts = connection.Statement(
            "SELECT (SELECT COUNT(*) FROM mail_sendings), "
            "(SELECT COUNT(*) FROM mail_sendings WHERE recipient = ?1), "
            "(SELECT COALESCE(MAX(sent), 0) FROM mail_sendings WHERE recipient = ?1)");
        counts->Bind(1, address);
        if (!counts->Step()) return false;
        // A PerAddressPerHour of 3 lets a third mailing through while two rows stand and refuses a
        // fourth. The interval is tested only when the address has a row, since MAX is otherwise
        // the 0 from COALESCE and no real time.
        const bool allowed = counts->Int(0) < limits.PerHour &&
                             counts->Int(1) < limits.PerAddressPerHour &&
                             (counts->Int(1) == 0 ||
                              now.Ticks() - counts->Int(2) >= limits.PerAddressInterval.count());
        if (!allowed) return false;
    }
    {
        const Statement insert =
            connection.Statement("INSERT INTO mail_sendings (recipient, sent) VALUES (?1, ?2)");
        insert->Bind(1, address).Bind(2, now.Ticks());
        insert->Execute();
    }
    return true;
}

}  // namespace Orbvale::Service::Storage
