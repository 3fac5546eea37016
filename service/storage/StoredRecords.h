#pragma once

#include "leaderboard/records/Status.h"
#include "toolbox/serialization/DateTime.h"
#include "toolbox/serialization/Guid.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the store keeps, in the service's own terms; the handlers turn these into the protocol's
// records.
namespace Orbvale::Service::Storage {

using Com::Quarnel::PackrelToolbox::Serialization::DateTime;
using Com::Quarnel::PackrelToolbox::Serialization::Guid;
using Com::Quarnel::PackrelToolbox::Serialization::TimeSpan;
using Com::Quarnel::Tallyo::DTO::Status;
using Bytes = std::vector<std::uint8_t>;

struct StoredConnection {
    std::int32_t Id = 0;
    Bytes ClientPublicKey;
    // The service's key pair for this connection, sealed: never stored in the clear.
    Bytes SealedServerKeys;
    std::string IpAddress;
    DateTime CreateDate;
};

struct StoredPlayer {
    Guid Id;
    std::string UserName;
    std::string Email;
    DateTime CreateDate;
    DateTime LastUse;
    bool Verified = false;
    std::optional<Guid> ReferredBy;
};

// The one live verification code of a player, kept only as a keyed digest.
struct StoredCode {
    using Digest = std::array<std::uint8_t, 32>;

    Guid PlayerId;
    Digest CodeDigest{};
    DateTime IssuedAt;
    DateTime ExpiresAt;
    std::int32_t WrongTries = 0;
};

struct StoredRun {
    Guid Id;
    Guid PlayerId;
    std::int32_t ConnectionId = 0;
    std::string Board;
    Status RunStatus = Status::New;
    // When the service handed the session out; the run's month follows from it.
    DateTime StartTime;
    std::optional<DateTime> EndTime;
    float Score = 0;
    Guid CheckData;
    std::int32_t Region = 0;
    // The uploaded recording as it came: a compressed, serialized full recording.
    Bytes Recording;
};

// A message waiting to go out, sealed under the storage secret: it carries a verification code.
struct QueuedMail {
    std::int64_t Id = 0;
    Bytes Sealed;
    DateTime Queued;
    // Past this the message is of no use (its code has expired) and is not sent.
    DateTime Expires;
    std::int32_t Tries = 0;
};

// A single-use permission to upload one run with the score that was checked.
struct StoredPermission {
    Guid Permission;
    Guid RunId;
    float Score = 0;
    bool Used = false;
};

// One row of a top list: a player's best run.
struct TopRun {
    Guid RunId;
    std::string UserName;
    float Score = 0;
    DateTime StartTime;
};

// How the verification queue hands a run out: leased for Base plus PerClaimedSecond of the
// run's claimed time, at most MaxHandOuts times.
struct LeaseTerms {
    DateTime Now;
    TimeSpan Base{};
    double PerClaimedSecond = 0;
    std::int32_t MaxHandOuts = 0;
};

struct VerificationHandOut {
    // The run to check, with its recording; nothing when no run waits.
    std::optional<StoredRun> Run;
    // Runs judged Invalid on the way because no verifier they were handed to ever answered.
    std::vector<Guid> GivenUp;
};

// Which of a board's top lists: AllTimeList, or year * 100 + month (202403) for the runs that
// started in that UTC month.
using ListKey = std::int32_t;
inline constexpr ListKey AllTimeList = 0;

// The month list of a run that started at start.
inline ListKey MonthList(DateTime start) {
    return start.Year() * 100 + start.Month();
}

}  // namespace Orbvale::Service::Storage
