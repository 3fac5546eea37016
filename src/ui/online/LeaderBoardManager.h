#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "leaderboard/client/TallyoApi.h"
#include "leaderboard/controller/RequestWatch.h"
#include "ui/online/ScreenManager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class ComponentRegistry;
class GameObject;
class InputField;
class Text;
}  // namespace Engine

namespace Com::Quarnel::Tallyo::HttpClient {
class NetworkController;
}

namespace Orbvale {

// The registration scene: an e-mail address, then either the key the service mails to a known
// address or a user name (and who referred the player) for a new one, then the key. A verified
// player is stored as the device's online player, and the scene shows who is signed in.
class LeaderBoardManager : public Engine::Component {
public:
    static constexpr const char* email = "email";
    static constexpr const char* userName = "username";
    static constexpr const char* MatchEmailPattern =
        R"(^(([\w-]+\.)+[\w-]+|([a-zA-Z]{1}|[\w-]{2,}))@((([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])){1}|([a-zA-Z]+[\w-]+\.)+[a-zA-Z]{2,4})$)";

    Engine::InputField* username = nullptr;
    Engine::InputField* referredBy = nullptr;
    Engine::InputField* emailAddress = nullptr;
    Engine::Text* emailAddressUserNameScreen = nullptr;
    Engine::InputField* keyField = nullptr;
    Engine::Text* usernameInfo = nullptr;
    Engine::Text* emailAddressInfo = nullptr;
    Engine::GameObject* startPanel = nullptr;
    Engine::GameObject* verifyPlayerPanel = nullptr;
    Engine::GameObject* enterEmailPanel = nullptr;
    Engine::GameObject* enterUserNamePanel = nullptr;
    Engine::GameObject* userInformationScreen = nullptr;
    Engine::GameObject* loadingScreen = nullptr;
    Engine::GameObject* ReferreralPlayerNotFoundText = nullptr;
    Engine::GameObject* UserNameExistsText = nullptr;
    // Its label says why the address was refused.
    Engine::GameObject* emailNotValid = nullptr;
    Engine::GameObject* InvalidKeyText = nullptr;
    // The user name is empty, too long or holds a control character.
    Engine::GameObject* userNameNotValid = nullptr;
    // Any other refusal, and no answer; its label says which.
    Engine::GameObject* requestFailedText = nullptr;
    Com::Quarnel::Tallyo::HttpClient::NetworkController* networkController = nullptr;

    static void Register(Engine::ComponentRegistry& registry);

    // True for an address the service accepts that the request can carry: the registration
    // pattern, plain ASCII (the address travels as ASCII text), no line break at the end.
    static bool IsEmail(std::string_view address);

    void CheckIfEmailAddressExist();
    void CreatePlayer();
    void VerifyPlayer();
    void ChangeEmail();
    void GoToMainMenu();
    void Play();

    Engine::Routine LoadingScreenOn();
    Engine::Routine LoadingScreenOff();

    void Start() override;

private:
    // False, and nothing sent, while another request waits for its answer.
    bool BeginRequest();
    bool EndRequest();
    void SendDoesPlayerExist();
    // No answer came: a time-out, an empty reply or none at all.
    void OnNoAnswer();
    void OpenEmailEntryWithStoredAddress();
    void ShowPlayerInformation(const Com::Quarnel::Tallyo::DTO::Player& player);

    void OnResponseVersion(std::int32_t version);
    void OnResponseDoesPlayerExist(
        const Com::Quarnel::Tallyo::Networking::ResponseDoesPlayerExistResponseMessageArgs& args);
    void OnResponseCreatePlayerMessage(
        const Com::Quarnel::Tallyo::Networking::ResponseCreatePlayerMessageArgs& args);
    void OnResponseGetPlayerMessage(
        const Com::Quarnel::Tallyo::Networking::ResponseGetPlayerMessageArgs& args);
    void OnNetworkTimeout();

    std::unique_ptr<Com::Quarnel::Tallyo::TallyoApi> network;
    std::unique_ptr<Com::Quarnel::Tallyo::TallyoApi> versionCheck;
    std::vector<Engine::Subscription> subscriptions;
    ScreenManager screenManager;
    Com::Quarnel::Tallyo::HttpClient::RequestWatch pending;
    std::string usernameValue;
    std::string referredByValue;
    std::string emailAddressValue;
    // The does-player-exist request for the stored address, sent as the scene starts.
    bool startingWithStoredAddress = false;
};

}  // namespace Orbvale
