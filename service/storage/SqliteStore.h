/*
 * Implements the LeaderboardStore interface on a single SQLite file. Each public call either
 * borrows a pooled connection through Reading or passes a function to the writer, and returns its
 * result by value. Calls that touch several tables, such as adding a player or saving a run, do so
 * in one writer operation.
 */
#pragma once

#include "service/storage/LeaderboardStore.h"
#include "service/storage/SqlitePool.h"
#include "service/storage/SqliteWriter.h"

#include <filesystem>

namespace Orbvale::Service::Storage {

// The embedded store: one SQLite file, created with its schema on first open. Reads run on a
// pool of reading connections; every write goes through the one writer.
class SqliteStore : public LeaderboardStore {
public:
    // Throws StorageError when the file cannot be opened or set up.
    explicit SqliteStore(const std::filesystem::path& file);

    // False means the id is already in use and nothing was stored.
    bool AddConnection(const StoredConnection& connection) override;
    std::optional<StoredConnection> FindConnection(std::int32_t id) override;
    void TouchConnection(std::int32_t id, DateTime now) override;
    // Returns the ids it removed, at most limit of them, so anything kept elsewhere for them can
    // be dropped too.
    std::vector<std::int32_t> RemoveConnectionsUnusedSince(DateTime cutoff, int limit) override;

    std::optional<StoredPlayer> FindPlayer(const Guid& id) override;
    std::optional<StoredPlayer> FindPlayerByEmail(std::string_view email) override;
    std::optional<StoredPlayer> FindPlayerByNameKey(std::string_view nameKey) override;
    // Stores the player, the name key, the code and the mail together, or nothing when the email
    // or the name is taken.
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
    // Repeating a successful call with the same recording gives SavedBefore, so an upload can be
    // retried.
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
    // Empty when the run is unknown, is not being verified or its lease has ended; the verdict is
    // then not stored.
    std::optional<StoredRun> StoreVerdict(const Guid& runId, Status verdict, DateTime now) override;

private:
    // Runs read on a reading connection of its own for the call.
    template <class Read>
    std::invoke_result_t<Read&, SqliteConnection&> Reading(Read&& read) {
        // The lease is held until read has returned, so the result must not point into the
        // connection or its statements.
        const SqlitePool::Lease connection = readers.Acquire();
        return read(*connection);
    }

    // Members are built in the order they are declared. The writer has to stay first, as it is the
    // one that is given the schema setup, and the readers open the same file.
    SqliteWriter writer;
    SqlitePool readers;
};

}  // namespace Orbvale::Service::Storage
