/*
 * Draws random 8-digit codes, pairs each one's keyed digest with its sealed mail, and checks a
 * typed code by digesting it the same way. Issue only builds the pair: its caller has to store it
 * and then call Queued, while Resend does both itself. The live code, the mailing count and the
 * tries are kept in the store, so the methods here change no member.
 */
#include "service/handlers/VerificationCodes.h"

#include <fmt/format.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace Orbvale::Service::Handlers {

namespace {

constexpr std::uint32_t CodeRange = 100'000'000;
// The largest multiple of CodeRange below 2^32: random values at or above it are drawn again,
// so that every code is equally likely.
constexpr std::uint32_t UnbiasedLimit = 42 * CodeRange;

std::string RandomCode() {
    for (;;) {
        std::uint32_t random = 0;
        if (RAND_bytes(reinterpret_cast<unsigned char*>(&random), sizeof random) != 1) {
            throw std::runtime_error("No secure random source for verification codes");
        }
        // A draw of 4,200,000,007 is thrown away, while 4,199,999,999 gives 99999999 and
        // 300,000,042 gives 00000042, padded so that a code has 8 digits.
        if (random < UnbiasedLimit) return fmt::format("{:08d}", random % CodeRange);
    }
}

}  // namespace

VerificationCodes::VerificationCodes(Storage::LeaderboardStore& codeStore,
                                     const Keys::StorageSecret& keys, Mail::MailSender& outgoing,
                                     const Storage::LeaderboardStore::MailingLimits& mailing,
                                     const Storage::LeaderboardStore::CodeTryLimits& tries,
                                     const Clock& time)
    : store(codeStore),
      secret(keys),
      sender(outgoing),
      mailingLimits(mailing),
      tryLimits(tries),
      clock(time) {}

VerificationCodes::Issued VerificationCodes::Issue(const Storage::Guid& playerId,
                                                   const std::string& email) const {
    const std::string code = RandomCode();
    const DateTime now = clock.Now();
    const DateTime expires = now + Validity;
    // The digest takes in the player's id as well as the code, so Verify has to pass the same id
    // bytes to get a match. Code and mail share one expiry.
    return {{playerId, secret.DigestCode(playerId.ToByteArray(), code), now, expires, 0},
            sender.Seal({email, "Your Orbvale verification code",
                         "Your Orbvale verification code is " + code +
                             ".\n\nType it into the game within 30 minutes to sign in. If you "
                             "did not ask for it, you can ignore this message.\n"},
                        expires)};
}

bool VerificationCodes::ReserveMail(const std::string& email) const {
    return store.ReserveMailing(email, clock.Now(), mailingLimits);
}

void VerificationCodes::Queued() const {
    sender.Wake();
}

void VerificationCodes::Resend(const Storage::StoredPlayer& player) const {
    // This test comes before ReserveMail, so a resend that is too early uses up none of the
    // sending limit.
    if (const auto live = store.FindCode(player.Id);
        live && clock.Now() - live->IssuedAt < ResendInterval) {
        return;
    }
    if (!ReserveMail(player.Email)) return;
    const Issued issued = Issue(player.Id, player.Email);
    store.PutCode(issued.Stored, issued.Mail);
    sender.Wake();
}

bool VerificationCodes::Verify(const Storage::StoredPlayer& player, std::string_view code) const {
    const Storage::StoredCode::Digest offered = secret.DigestCode(player.Id.ToByteArray(), code);
    // Outcomes other than Accepted all become the same false, so the caller cannot tell why a code
    // was turned down.
    return store.TryCode(player.Id, offered, clock.Now(), tryLimits) ==
           Storage::LeaderboardStore::CodeTry::Accepted;
}

}  // namespace Orbvale::Service::Handlers
