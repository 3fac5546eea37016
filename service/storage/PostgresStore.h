#pragma once

#include "service/storage/LeaderboardStore.h"
#include "service/storage/PostgresPool.h"

#include <string>

namespace Orbvale::Service::Storage {

// The store shared by any number of service processes: one PostgreSQL database, its schema
// brought up to date on open. Each operation is one transaction at the server's default
// isolation (read committed): every step that decides on what it read either locks the rows it
// read, or writes with a condition the server checks again on the newest row. A transaction the
// server undoes for a conflict is run again. The SQL is kept to what PostgreSQL-compatible
// distributed databases also run: no stored procedures, no triggers, no advisory locks.
class PostgresStore : public LeaderboardStore {
public:
    struct Settings {
        // A libpq connection URL, postgresql://...
        std::string Url;
        std::size_t Connections = 16;
        std::chrono::milliseconds ConnectionWait{2000};
    };

    // Throws StorageError when the database cannot be reached or set up.
    explicit PostgresStore(const Settings& settings);

    bool AddConnection(const StoredConnection& connection) override;
    std::optional<StoredConnection> FindConnection(std::int32_t id) override;
    void TouchConnection(std::int32_t id, DateTime now) override;
    std::vector<std::int32_t> RemoveConnectionsUnusedSince(DateTime cutoff, int limit) override;

    std::optional<StoredPlayer> FindPlayer(const Guid& id) override;
    std::optional<StoredPlayer> FindPlayerByEmail(std::string_view email) override;
    std::optional<StoredPlayer> FindPlayerByNameKey(std::string_view nameKey) override;
    AddPlayerResult AddPlayer(const StoredPlayer& player, std::string_view nameKey,
                              const StoredCode& code, const QueuedMail& mail) override;
    std::vector<std::pair<Guid, std::string>> UserNamesWithoutKey() override;
    bool AddNameKey(const Guid& playerId, std::string_view nameKey) override;

    std::optional<StoredCode> FindCode(const Guid& playerId) override;
    void PutCode(const StoredCode& code, const QueuedMail& mail) override;
    CodeTry TryCode(const Guid& playerId, const StoredCode::Digest& offered, DateTime now,
                    const CodeTryLimits& limits) override;

    void AddRun(const StoredRun& run) override;
    std::optional<StoredRun> FindRun(const Guid& id, bool withRecording) override;

    void GrantSavePermission(const StoredPermission& permission) override;
    std::optional<StoredPermission> FindSavePermission(const Guid& permission) override;
    SaveResult SaveRun(const Guid& permission, const Guid& runId, DateTime endTime,
                       std::span<const std::uint8_t> recording) override;

    std::vector<TopRun> TopRuns(std::string_view board, ListKey list, int limit) override;
    std::int64_t ListVersion(std::string_view board, ListKey list) override;
    std::int64_t CountPlayersFaster(std::string_view board, ListKey list, float score,
                                    const Guid& exceptPlayer, std::int64_t atMost) override;

    std::vector<QueuedMail> TakeDueMail(DateTime now, DateTime heldUntil, int limit) override;
    void MarkMailSent(std::int64_t id, DateTime now) override;
    void PostponeMail(std::int64_t id, DateTime nextTry) override;
    void DropMail(std::int64_t id) override;
    bool ReserveMailing(std::string_view address, DateTime now,
                        const MailingLimits& limits) override;

    VerificationHandOut LeaseOldestUnverified(const LeaseTerms& terms) override;
    std::optional<StoredRun> StoreVerdict(const Guid& runId, Status verdict, DateTime now) override;

private:
    PostgresPool pool;
};

}  // namespace Orbvale::Service::Storage
