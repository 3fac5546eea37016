/*
 * Runs registration as a chain of requests: Start picks the first panel, a button handler checks
 * its input and calls BeginRequest, and the reply's handler calls EndRequest before it opens the
 * next panel or shows a notice. The steps share emailAddressValue, so the existence check has to
 * come before creating or verifying a player. The watch in pending admits one player request at a
 * time, and a reply, a client error or the watch's own time-out settles it, whichever comes first.
 * The version check runs beside this on a second client and leaves pending alone.
 */
#include "ui/online/LeaderBoardManager.h"

#include "data/CurrentPlayer.h"
#include "run/StoreKeys.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "leaderboard/controller/NetworkController.h"
#include "leaderboard/records/PlayerRules.h"
#include "ui/Localization.h"
#include "run/SceneNames.h"
#include "ui/online/Widgets.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <stdexcept>

namespace Orbvale {

namespace Tallyo = Com::Quarnel::Tallyo;
using Tallyo::ErrorType;

namespace {

// A notice shows its reason in the first label under it, which the scene leaves empty.
void ShowNotice(Engine::GameObject* notice, const char* textKey) {
    if (!notice) return;
    // The text is set before the notice is activated, so the notice does not come up showing its
    // previous reason.
    if (auto* label = notice->GetComponentInChildren<Engine::Text>(true))
        label->text = Localization::GetText(textKey);
    notice->SetActive(true);
}

// An unassigned field reads as empty text, which the address check then refuses like any other
// empty entry.
std::string TextOf(const Engine::InputField* field) {
    return field ? field->GetText() : std::string();
}

bool IsAscii(std::string_view text) {
    // Without the cast, a byte such as 0xC3 would be negative where char is signed and would pass
    // as ASCII. Empty text counts as ASCII.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

void LeaderBoardManager::Register(Engine::ComponentRegistry& registry) {
    registry.Add<LeaderBoardManager>("LeaderBoardManager")
        .Field("username", &LeaderBoardManager::username)
        .Field("referredBy", &LeaderBoardManager::referredBy)
        .Field("emailAddress", &LeaderBoardManager::emailAddress)
        .Field("emailAddressUserNameScreen", &LeaderBoardManager::emailAddressUserNameScreen)
        .Field("keyField", &LeaderBoardManager::keyField)
        .Field("usernameInfo", &LeaderBoardManager::usernameInfo)
        .Field("emailAddressInfo", &LeaderBoardManager::emailAddressInfo)
        .Field("startPanel", &LeaderBoardManager::startPanel)
        .Field("verifyPlayerPanel", &LeaderBoardManager::verifyPlayerPanel)
        .Field("enterEmailPanel", &LeaderBoardManager::enterEmailPanel)
        .Field("enterUserNamePanel", &LeaderBoardManager::enterUserNamePanel)
        .Field("userInformationScreen", &LeaderBoardManager::userInformationScreen)
        .Field("loadingScreen", &LeaderBoardManager::loadingScreen)
        .Field("ReferreralPlayerNotFoundText", &LeaderBoardManager::ReferreralPlayerNotFoundText)
        .Field("UserNameExistsText", &LeaderBoardManager::UserNameExistsText)
        .Field("emailNotValid", &LeaderBoardManager::emailNotValid)
        .Field("InvalidKeyText", &LeaderBoardManager::InvalidKeyText)
        .Field("userNameNotValid", &LeaderBoardManager::userNameNotValid)
        .Field("requestFailedText", &LeaderBoardManager::requestFailedText)
        .Field("networkController", &LeaderBoardManager::networkController)
        .Method("CheckIfEmailAddressExist", &LeaderBoardManager::CheckIfEmailAddressExist)
        .Method("CreatePlayer", &LeaderBoardManager::CreatePlayer)
        .Method("VerifyPlayer", &LeaderBoardManager::VerifyPlayer)
        .Method("ChangeEmail", &LeaderBoardManager::ChangeEmail)
        .Method("GoToMainMenu", &LeaderBoardManager::GoToMainMenu)
        .Method("Play", &LeaderBoardManager::Play);
}

bool LeaderBoardManager::IsEmail(std::string_view address) {
    // The checks run left to right, so the pattern is tried only on non-empty ASCII text.
    return !address.empty() && IsAscii(address) && Tallyo::PlayerRules::IsEmailAddress(address);
}

void LeaderBoardManager::Start() {
    // Both clients and the request time-outs are built from the controller, so a scene without one
    // stops here and not at the first request.
    if (!networkController)
        throw std::runtime_error("the registration screen has no networkController");
    SetShown(startPanel, true);
    network = std::make_unique<Tallyo::TallyoApi>(
        networkController->ClientURL(), networkController->WebRequestTimeOutInMilliseconds,
        *networkController);
    // The handlers capture this, so the subscriptions are kept as a member. That member is
    // declared after both clients and is therefore destroyed before them.
    subscriptions.push_back(network->OnResponseDoesPlayerExist.Subscribe(
        [this](const auto& args) { OnResponseDoesPlayerExist(args); }));
    subscriptions.push_back(network->OnNetworkTimeout.Subscribe([this] { OnNetworkTimeout(); }));
    subscriptions.push_back(network->OnResponseCreatePlayerMessage.Subscribe(
        [this](const auto& args) { OnResponseCreatePlayerMessage(args); }));
    subscriptions.push_back(network->OnResponseGetPlayerMessage.Subscribe(
        [this](const auto& args) { OnResponseGetPlayerMessage(args); }));
    // An exception counts as no answer: it ends the outstanding request at once, and the player
    // can try again without waiting for the time-out.
    subscriptions.push_back(
        network->OnException.Subscribe([this](const std::exception&) { OnNetworkTimeout(); }));
    // The version has a client of its own: its time-out must not pass for the answer to the
    // player's request.
    versionCheck = std::make_unique<Tallyo::TallyoApi>(
        networkController->ClientURL(), networkController->WebRequestTimeOutInMilliseconds,
        *networkController);
    // Only the version event is subscribed on this client, so a version check that gets no answer
    // does not hold up registration.
    subscriptions.push_back(versionCheck->OnResponseVersion.Subscribe(
        [this](std::int32_t version) { OnResponseVersion(version); }));
    versionCheck->RequestVersion();

    // The panels are added before the first OpenScreen below. loadingScreen is left out because it
    // is switched on and off separately, whichever panel is open.
    for (Engine::GameObject* panel : {startPanel, verifyPlayerPanel, enterEmailPanel,
                                      enterUserNamePanel, userInformationScreen})
        screenManager.AddScreen(panel);

    const auto& onlinePlayer = CurrentPlayer::PlayerInfo().OnlinePlayer;
    // A player verified earlier skips registration, and no player request is sent.
    if (onlinePlayer) {
        screenManager.OpenScreen(userInformationScreen);
        ShowPlayerInformation(*onlinePlayer);
        return;
    }
    // CreatePlayer writes this address and ChangeEmail deletes it, so a stored one means that a
    // player was requested for it here, whether or not that succeeded. The service decides which
    // panel follows.
    emailAddressValue = Engine::KeyValueStore::Instance().GetString(StoreKeys::Email);
    if (emailAddressValue.empty()) {
        screenManager.OpenScreen(enterEmailPanel);
        return;
    }
    // The start panel stays up until the answer opens another one.
    SetLabel(emailAddressUserNameScreen, emailAddressValue);
    // Set before sending, so that the handler of a refusal or a missing answer can tell this
    // request from one the player typed.
    startingWithStoredAddress = true;
    SendDoesPlayerExist();
}

bool LeaderBoardManager::BeginRequest() {
    if (pending.IsOutstanding()) return false;
    SetShown(requestFailedText, false);
    StartRoutine(LoadingScreenOn());
    // The watch's own time-out comes through this callback and not through EndRequest, so it takes
    // the loading screen down itself.
    pending.Begin(*this, networkController->WebRequestTimeOutInMilliseconds, [this] {
        StartRoutine(LoadingScreenOff());
        OnNoAnswer();
    });
    return true;
}

// True when the answer belongs to the request still waiting for it.
bool LeaderBoardManager::EndRequest() {
    // An answer that finds nothing outstanding, such as one arriving after its request timed out,
    // gets false, and its handler returns without touching the panels.
    if (!pending.IsOutstanding()) return false;
    pending.End();
    StartRoutine(LoadingScreenOff());
    return true;
}

void LeaderBoardManager::SendDoesPlayerExist() {
    // The watch has to be running before the request goes out, because an answer that finds
    // nothing outstanding is dropped.
    if (!BeginRequest()) return;
    network->RequestDoesPlayerExist(emailAddressValue);
}

void LeaderBoardManager::CheckIfEmailAddressExist() {
    // Checked before anything changes: otherwise a second press would replace emailAddressValue
    // while the reply for the earlier address is still due.
    if (pending.IsOutstanding()) return;
    SetShown(emailNotValid, false);
    const std::string typed = TextOf(emailAddress);
    if (!IsEmail(typed)) {
        // Text without an @, or none at all, is ASCII and gets "Email Not Valid"; an address
        // containing é gets "Email Not Plain".
        ShowNotice(emailNotValid, IsAscii(typed) ? "Email Not Valid" : "Email Not Plain");
        return;
    }
    emailAddressValue = typed;
    SetLabel(emailAddressUserNameScreen, emailAddressValue);
    SendDoesPlayerExist();
}

void LeaderBoardManager::OnResponseDoesPlayerExist(
    const Tallyo::Networking::ResponseDoesPlayerExistResponseMessageArgs& args) {
    if (!EndRequest()) return;
    // The flag is read and cleared in one step, so a later request for a typed address is not
    // taken for the one sent at the start.
    const bool fromStart = std::exchange(startingWithStoredAddress, false);
    if (!args.Success()) {
        ShowNotice(requestFailedText, "Request Refused");
        // At the start only the start panel is up, so a refusal must open the address entry. After
        // a typed address that panel is already open and stays.
        if (fromStart) OpenEmailEntryWithStoredAddress();
        return;
    }
    // A known address goes straight to the key; a new one needs a user name first.
    screenManager.OpenScreen(args.PlayerExist() ? verifyPlayerPanel : enterUserNamePanel);
}

void LeaderBoardManager::CreatePlayer() {
    if (pending.IsOutstanding()) return;
    SetShown(userNameNotValid, false);
    usernameValue = TextOf(username);
    referredByValue = TextOf(referredBy);
    // Only the user name is checked here. The referrer may be empty, and an unknown one comes back
    // as ReferreralPlayerNotFound.
    if (!Tallyo::PlayerRules::IsUserName(usernameValue)) {
        ShowNotice(userNameNotValid, "User Name Not Valid");
        return;
    }
    if (!BeginRequest()) return;
    network->RequestNewPlayer(usernameValue, referredByValue, emailAddressValue);
    Engine::KeyValueStore& store = Engine::KeyValueStore::Instance();
    // Stored as soon as the request is sent, not once it succeeds, so a restart before
    // verification resumes with this address. If the name was refused, the next start finds no
    // player for the address and opens the user name panel again.
    store.SetString(StoreKeys::UserName, usernameValue);
    store.SetString(StoreKeys::Email, emailAddressValue);
    store.Save();
}

void LeaderBoardManager::OnResponseCreatePlayerMessage(
    const Tallyo::Networking::ResponseCreatePlayerMessageArgs& args) {
    if (!EndRequest()) return;
    // Both notices are cleared first, so a refusal for one reason does not leave the previous one
    // showing. BeginRequest has already hidden requestFailedText.
    SetShown(ReferreralPlayerNotFoundText, false);
    SetShown(UserNameExistsText, false);
    if (args.Success()) {
        screenManager.OpenScreen(verifyPlayerPanel);
    } else if (args.Error() == ErrorType::UserNameExists) {
        SetShown(UserNameExistsText, true);
    } else if (args.Error() == ErrorType::ReferreralPlayerNotFound) {
        SetShown(ReferreralPlayerNotFoundText, true);
    } else {
        ShowNotice(requestFailedText, "Request Refused");
    }
}

void LeaderBoardManager::VerifyPlayer() {
    if (!BeginRequest()) return;
    // The key is sent as typed, without a local check; a wrong one comes back as InvalidKey in
    // OnResponseGetPlayerMessage.
    network->RequestVerifyPlayer(emailAddressValue, TextOf(keyField));
}

void LeaderBoardManager::OnResponseGetPlayerMessage(
    const Tallyo::Networking::ResponseGetPlayerMessageArgs& args) {
    if (!EndRequest()) return;
    SetShown(InvalidKeyText, false);
    // Success alone is not enough: a reply without a player falls through to the error branches
    // and leaves OnlinePlayer unchanged.
    if (args.Success() && args.Player()) {
        // Set before saving, because SavePlayerInfo takes no argument and works from the shared
        // player info.
        CurrentPlayer::PlayerInfo().OnlinePlayer = *args.Player();
        try {
            CurrentPlayer::SavePlayerInfo();
        } catch (const std::exception& error) {
            // Signed in for this process; the next start asks for the key again.
            spdlog::error("the online player cannot be stored: {}", error.what());
            ShowNotice(requestFailedText, "Save Failed");
        }
        ShowPlayerInformation(*args.Player());
        screenManager.OpenScreen(userInformationScreen);
    } else if (args.Error() == ErrorType::InvalidKey) {
        SetShown(InvalidKeyText, true);
    } else {
        ShowNotice(requestFailedText, "Request Refused");
    }
}

void LeaderBoardManager::ChangeEmail() {
    // While a request is waiting the address must stay, or its reply would open a panel for an
    // address the player has given up.
    if (pending.IsOutstanding()) return;
    emailAddressValue.clear();
    Engine::KeyValueStore& store = Engine::KeyValueStore::Instance();
    // With the key deleted, the next start opens the address entry and sends no existence check.
    // The stored user name is kept.
    store.DeleteKey(StoreKeys::Email);
    store.Save();
    screenManager.OpenScreen(enterEmailPanel);
}

void LeaderBoardManager::GoToMainMenu() {
    GetRuntime().LoadScene(SceneNames::Main);
}

void LeaderBoardManager::Play() {
    GetRuntime().LoadScene(SceneNames::Start);
}

void LeaderBoardManager::OnResponseVersion(std::int32_t version) {
    // Any difference counts, whether the service is older or newer, and the scene is left even
    // while a player request is waiting.
    if (version != Tallyo::TallyoApi::ProtocolVersion) GetRuntime().LoadScene(SceneNames::WrongVersion);
}

void LeaderBoardManager::OnNetworkTimeout() {
    // Handles the client's time-outs and its exceptions. EndRequest lets the first of them
    // through, so one failed request does not raise the notice twice.
    if (EndRequest()) OnNoAnswer();
}

void LeaderBoardManager::OnNoAnswer() {
    ShowNotice(requestFailedText, "No Connection");
    // After a typed request the current panel stays open for another try; only the request sent at
    // the start has to open one.
    if (std::exchange(startingWithStoredAddress, false)) OpenEmailEntryWithStoredAddress();
}

void LeaderBoardManager::OpenEmailEntryWithStoredAddress() {
    // The stored address is put in the field, so the player can resend or correct it without
    // typing it again.
    if (emailAddress) emailAddress->SetText(emailAddressValue);
    screenManager.OpenScreen(enterEmailPanel);
}

void LeaderBoardManager::ShowPlayerInformation(const Tallyo::DTO::Player& player) {
    SetLabel(emailAddressInfo, player.Email.value_or(""));
    SetLabel(usernameInfo, player.UserName.value_or(""));
}

Engine::Routine LeaderBoardManager::LoadingScreenOn() {
    co_await Engine::NextFrame{};
    SetShown(loadingScreen, true);
}

Engine::Routine LeaderBoardManager::LoadingScreenOff() {
    // Waits a frame just as LoadingScreenOn does. If a request ended within its first frame,
    // hiding at once would come before the screen is shown and leave it up.
    co_await Engine::NextFrame{};
    SetShown(loadingScreen, false);
}

}  // namespace Orbvale
