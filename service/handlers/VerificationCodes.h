#pragma once

#include "service/handlers/Clock.h"
#include "service/keys/StorageSecret.h"
#include "service/mail/MailSender.h"
#include "service/storage/LeaderboardStore.h"

#include <chrono>
#include <string>
#include <string_view>

namespace Orbvale::Service::Handlers {

// The codes that prove a player owns an e-mail address: 8 digits from a secure source, mailed
// to the address, valid for 30 minutes, good for one use and for a few tries, with a budget of
// tries per player across codes. A player has one live code; a new one replaces it, but not
// the budget. Only a keyed digest of a code is stored, and its mail only sealed until it is sent.
// Mail goes out within the sending limit.
class VerificationCodes {
public:
    static constexpr auto Validity = std::chrono::minutes(30);
    static constexpr auto ResendInterval = std::chrono::minutes(1);

    VerificationCodes(Storage::LeaderboardStore& store, const Keys::StorageSecret& secret,
                      Mail::MailSender& mailSender,
                      const Storage::LeaderboardStore::MailingLimits& mailingLimits,
                      const Storage::LeaderboardStore::CodeTryLimits& tryLimits,
                      const Clock& clock);

    struct Issued {
        Storage::StoredCode Stored;
        // The mail to the player's address that carries the code, for the queue.
        Storage::QueuedMail Mail;
    };
    // A new code for the player, not yet stored nor queued.
    Issued Issue(const Storage::Guid& playerId, const std::string& email) const;
    // Counts a code for the address against the sending limit, kept in the store so that it
    // holds across every process that shares it; false when the limit allows no mail there now.
    bool ReserveMail(const std::string& email) const;
    // Sends a code queued for the player now.
    void Queued() const;

    // Stores and mails a new code, unless the live one is younger than ResendInterval or the
    // sending limit allows no mail to the player's address now.
    void Resend(const Storage::StoredPlayer& player) const;

    // True, using the code up and marking the player verified, when code is the live one.
    bool Verify(const Storage::StoredPlayer& player, std::string_view code) const;

private:
    Storage::LeaderboardStore& store;
    const Keys::StorageSecret& secret;
    Mail::MailSender& sender;
    const Storage::LeaderboardStore::MailingLimits mailingLimits;
    const Storage::LeaderboardStore::CodeTryLimits tryLimits;
    const Clock& clock;
};

}  // namespace Orbvale::Service::Handlers
