#pragma once

#include "service/storage/StoredRecords.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orbvale::Service::Storage {

using Com::Quarnel::PackrelToolbox::Serialization::TimeSpan;

// Everything the service keeps. Each operation is one transaction: it either happens whole or
// throws StorageError and changes nothing. Implementations are safe to call from any number
// of threads at once.
class LeaderboardStore {
public:
    // A run is listed, and counts for places, only once a verifier has found it honest.
    static constexpr Status ListedStatus = Status::Valid;
    static constexpr int VersionedRows = 100;

    enum class AddPlayerResult { Added, EmailTaken, UserNameTaken };

    // How many tries a code gets, and how many a player gets across all codes in a window.
    struct CodeTryLimits {
        int TriesPerCode = 5;
        int TriesPerWindow = 10;
        TimeSpan Window = std::chrono::hours(1);
    };
    enum class CodeTry { Accepted, Wrong, Refused };

    // How much mail goes out: to one address at most one message an interval and a few an
    // hour, and in all a bounded number an hour, so that nobody can make the service mail an
    // address of their choosing over and over, nor flood its mail server.
    struct MailingLimits {
        TimeSpan PerAddressInterval = std::chrono::minutes(1);
        std::int64_t PerAddressPerHour = 5;
        std::int64_t PerHour = 600;
    };

    virtual ~LeaderboardStore() = default;

    // False, storing nothing, when the id is already taken.
    virtual bool AddConnection(const StoredConnection& connection) = 0;
    virtual std::optional<StoredConnection> FindConnection(std::int32_t id) = 0;
    // Notes that the connection was used at now.
    virtual void TouchConnection(std::int32_t id, DateTime now) = 0;
    // Removes up to limit connections last used before cutoff; their ids.
    virtual std::vector<std::int32_t> RemoveConnectionsUnusedSince(DateTime cutoff, int limit) = 0;

    virtual std::optional<StoredPlayer> FindPlayer(const Guid& id) = 0;
    virtual std::optional<StoredPlayer> FindPlayerByEmail(std::string_view email) = 0;
    // By the folded form of a user name that makes look-alike names one (see the handlers).
    virtual std::optional<StoredPlayer> FindPlayerByNameKey(std::string_view nameKey) = 0;
    // The player, unique by address and by the folded name nameKey, together with its first
    // verification code and the mail that carries it.
    virtual AddPlayerResult AddPlayer(const StoredPlayer& player, std::string_view nameKey,
                                      const StoredCode& code, const QueuedMail& mail) = 0;
    // Players stored before names were kept by their folded key: ids and user names.
    virtual std::vector<std::pair<Guid, std::string>> UserNamesWithoutKey() = 0;
    // False, storing nothing, when another player holds the key already.
    virtual bool AddNameKey(const Guid& playerId, std::string_view nameKey) = 0;

    virtual std::optional<StoredCode> FindCode(const Guid& playerId) = 0;
    // Replaces the player's live code, and queues the mail that carries it; the player's budget
    // of tries carries over.
    virtual void PutCode(const StoredCode& code, const QueuedMail& mail) = 0;
    // Counts a try of the player's live code and compares it, as one step: a try beyond the
    // code's limit or the player's budget, or on an expired code, is Refused uncompared. The
    // right code is used up and marks its player verified and used now.
    virtual CodeTry TryCode(const Guid& playerId, const StoredCode::Digest& offered, DateTime now,
                            const CodeTryLimits& limits) = 0;

    virtual void AddRun(const StoredRun& run) = 0;
    // The recording is loaded only when asked for.
    virtual std::optional<StoredRun> FindRun(const Guid& id, bool withRecording) = 0;

    // Replaces every unused permission of the same run.
    virtual void GrantSavePermission(const StoredPermission& permission) = 0;
    virtual std::optional<StoredPermission> FindSavePermission(const Guid& permission) = 0;
    enum class SaveResult { Saved, SavedBefore, Refused };
    // Uses the permission and stores the run as Saved with its end time and recording.
    // SavedBefore, changing nothing, when this permission saved this run with this very
    // recording already (an upload sent again after its reply was lost); Refused, changing
    // nothing, for a permission used in any other way or not this run's.
    virtual SaveResult SaveRun(const Guid& permission, const Guid& runId, DateTime endTime,
                               std::span<const std::uint8_t> recording) = 0;

    // The best listed run of each player on the board's list, fastest first (earlier start, then
    // id, breaking ties), at most limit rows.
    virtual std::vector<TopRun> TopRuns(std::string_view board, ListKey list, int limit) = 0;
    // Moves whenever a change reaches the first VersionedRows rows of the list: a copy of
    // those rows read after the version was is up to date for as long as the version stays.
    virtual std::int64_t ListVersion(std::string_view board, ListKey list) = 0;
    // How many players other than exceptPlayer have a listed run on the list faster than score,
    // counted up to atMost.
    virtual std::int64_t CountPlayersFaster(std::string_view board, ListKey list, float score,
                                            const Guid& exceptPlayer, std::int64_t atMost) = 0;

    // Mail waiting to go out whose next try is due at now, longest waiting first, each held
    // back from every other sender until heldUntil: two senders never send one message at once,
    // and a sender that dies with it leaves it to be sent again then.
    virtual std::vector<QueuedMail> TakeDueMail(DateTime now, DateTime heldUntil, int limit) = 0;
    virtual void MarkMailSent(std::int64_t id, DateTime now) = 0;
    // Counts a failed try; the next one is due at nextTry.
    virtual void PostponeMail(std::int64_t id, DateTime nextTry) = 0;
    virtual void DropMail(std::int64_t id) = 0;
    // Counts one message to the address at now, as one step with checking that the limits
    // allow it; false, counting nothing, when they do not.
    virtual bool ReserveMailing(std::string_view address, DateTime now,
                                const MailingLimits& limits) = 0;

    // Hands out the run that has waited longest for a verdict (by upload time), with its
    // recording, marked Verifying and leased on the terms: a Saved run, or a Verifying run whose
    // lease ended at terms.Now. A run whose lease ended after terms.MaxHandOuts
    // hand-outs without a verdict is judged Invalid instead.
    virtual VerificationHandOut LeaseOldestUnverified(const LeaseTerms& terms) = 0;
    // Stores the verdict (Valid or Invalid) on a run whose lease has not ended at now, and ends
    // the lease; the run as it now stands. Nothing, changing nothing, when the run is not leased
    // then: unknown, not uploaded, judged already or its lease over.
    virtual std::optional<StoredRun> StoreVerdict(const Guid& runId, Status verdict,
                                                  DateTime now) = 0;
};

}  // namespace Orbvale::Service::Storage
