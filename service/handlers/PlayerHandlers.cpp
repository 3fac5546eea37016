/*
 * Takes a player from registration to sign-in, with the store holding the state between requests.
 * CreateNewUser adds an unverified player together with a code and its mail, DoesPlayerExist asks
 * for another code for a known player, and VerifyPlayer checks a code and returns the player's
 * record. User names are looked up by the key UserNameKey makes, so KeyOlderUserNames has to run
 * before a look-up by name can find players stored without one.
 */
#include "service/handlers/PlayerHandlers.h"

#include "leaderboard/records/Player.h"
#include "leaderboard/records/PlayerRules.h"
#include "leaderboard/records/RequestCreatePlayerMessage.h"
#include "leaderboard/records/RequestVerifyPlayerMessage.h"
#include "leaderboard/records/ResponseCreatedPlayerMessage.h"
#include "leaderboard/records/ResponseGetPlayerMessage.h"

#include <spdlog/spdlog.h>

#include <string>

namespace Orbvale::Service::Handlers {

namespace {

namespace Tallyo = Com::Quarnel::Tallyo;
using Storage::LeaderboardStore;
using Tallyo::PlayerRules::IsEmailAddress;
using Tallyo::PlayerRules::IsUserName;
using Tallyo::PlayerRules::UserNameKey;

// Verified goes into the record only as the status; ReferredBy is not passed on.
Tallyo::DTO::Player ToRecord(const Storage::StoredPlayer& player) {
    return Tallyo::DTO::Player(
        {}, player.Verified ? Tallyo::DTO::Status::Valid : Tallyo::DTO::Status::New, player.Id,
        player.UserName, player.Email, player.CreateDate, player.LastUse, 0);
}

}  // namespace

void KeyOlderUserNames(Storage::LeaderboardStore& store) {
    for (const auto& [id, name] : store.UserNamesWithoutKey()) {
        // The name rule is tested first, so a name that breaks it never gets a key. Either failure
        // only logs, and the loop goes on to the next player.
        if (!IsUserName(name) || !store.AddNameKey(id, UserNameKey(name))) {
            spdlog::warn("player {}: the user name looks like another player's; left unkeyed",
                         id.ToString().substr(0, 8));
        }
    }
}

PlayerHandlers::PlayerHandlers(Storage::LeaderboardStore& players,
                               const VerificationCodes& verification, PeerBudgets& peerBudgets,
                               const Clock& time)
    : store(players), codes(verification), budgets(peerBudgets), clock(time) {}

ResponseEnvelope PlayerHandlers::DoesPlayerExist(std::span<const std::uint8_t> data) const {
    const std::string email(data.begin(), data.end());
    // Text that is not an address never reaches the store and gets the same 0 as an unknown one.
    const auto player = IsEmailAddress(email) ? store.FindPlayerByEmail(email) : std::nullopt;
    // An unverified player is sent a code too: the first one may have expired unused.
    if (player) codes.Resend(*player);
    return Granted(ResponseType::DoesPlayerExist,
                   Bytes{player ? std::uint8_t{1} : std::uint8_t{0}});
}

ResponseEnvelope PlayerHandlers::CreateNewUser(const RequestContext& context,
                                               std::span<const std::uint8_t> data) const {
    constexpr ResponseType Reply = ResponseType::PlayerCreated;
    const auto request = ReadPayload<Tallyo::Request::RequestCreatePlayerMessage>(data);
    const std::string email = request.Email.value_or("");
    const std::string userName = request.UserName.value_or("");
    const std::string referredBy = request.ReferredBy.value_or("");
    if (!IsEmailAddress(email) || !IsUserName(userName)) {
        return Refused(Reply, ErrorType::InvalidRequest);
    }

    // These look-ups come before any budget is charged, so asking for a taken address or name
    // spends no registration.
    if (store.FindPlayerByEmail(email)) return Refused(Reply, ErrorType::EmailExist);
    const std::string nameKey = UserNameKey(userName);
    if (store.FindPlayerByNameKey(nameKey)) return Refused(Reply, ErrorType::UserNameExists);

    Storage::StoredPlayer player{
        Storage::Guid::NewGuid(), userName, email, clock.Now(), clock.Now(), false, std::nullopt};
    if (!referredBy.empty()) {
        // The referrer is found by the same kind of key as a new name, so another spelling with
        // the same key still matches. A name that breaks the rule counts as not found.
        const auto referrer = IsUserName(referredBy)
                                  ? store.FindPlayerByNameKey(UserNameKey(referredBy))
                                  : std::nullopt;
        if (!referrer) return Refused(Reply, ErrorType::ReferreralPlayerNotFound);
        player.ReferredBy = referrer->Id;
    }
    // Each new player costs a mail to an address of the asker's choosing.
    if (!budgets.TakeRegistration(context.IpAddress)) {
        throw Overloaded("too many registrations from one address");
    }
    // The reservation comes before Issue, so no code is made for a mail that may not be sent.
    if (!codes.ReserveMail(email)) throw Overloaded("the sending limit is reached");
    const VerificationCodes::Issued code = codes.Issue(player.Id, player.Email);
    // The store checks both again: another request may have taken them in the meantime.
    switch (store.AddPlayer(player, nameKey, code.Stored, code.Mail)) {
        case LeaderboardStore::AddPlayerResult::EmailTaken:
            return Refused(Reply, ErrorType::EmailExist);
        case LeaderboardStore::AddPlayerResult::UserNameTaken:
            return Refused(Reply, ErrorType::UserNameExists);
        case LeaderboardStore::AddPlayerResult::Added:
            break;
    }
    // Reached only when the player was added; both refusals have returned by now.
    codes.Queued();
    return Granted(Reply, Payload(Tallyo::MessageData::ResponseCreatedPlayerMessage(player.Id)));
}

ResponseEnvelope PlayerHandlers::VerifyPlayer(const RequestContext& context,
                                              std::span<const std::uint8_t> data) const {
    constexpr ResponseType Reply = ResponseType::PlayerInfo;
    const auto request = ReadPayload<Tallyo::Request::RequestVerifyPlayerMessage>(data);
    // Charged before the look-up, so tries for unknown addresses count as well, and so do tries
    // that succeed.
    if (!budgets.TakeCodeTry(context)) return Refused(Reply, ErrorType::InvalidKey);
    // An unknown address is refused exactly like a wrong code, so codes cannot be used to probe.
    const auto player = store.FindPlayerByEmail(request.Email.value_or(""));
    if (!player || !codes.Verify(*player, request.Key.value_or(""))) {
        return Refused(Reply, ErrorType::InvalidKey);
    }
    // Read again because the copy above dates from before Verify, and ToRecord takes the status
    // from the Verified field.
    const auto verified = store.FindPlayer(player->Id);
    return Granted(Reply,
                   Payload(Tallyo::MessageData::ResponseGetPlayerMessage(ToRecord(*verified))));
}

}  // namespace Orbvale::Service::Handlers
