#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "leaderboard/client/TallyoApi.h"
#include "leaderboard/controller/RequestWatch.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class ComponentRegistry;
class GameObject;
class Text;
}  // namespace Engine

namespace Com::Quarnel::Tallyo::HttpClient {
class NetworkController;
}

namespace Orbvale {

class PopulateRecordView;

// The top-score screen of one leaderboard level: the all-time list first, any of the last 24
// months from the picker, and a replay of any listed run from its row.
class TopScoreManager : public Engine::Component {
public:
    Com::Quarnel::Tallyo::HttpClient::NetworkController* networkController = nullptr;
    PopulateRecordView* scrollView = nullptr;
    Engine::GameObject* chooseScores = nullptr;
    Engine::Text* header = nullptr;
    // Shown when a list did not come; its button asks again.
    Engine::GameObject* noConnectionPanel = nullptr;
    Engine::GameObject* loadingScreen = nullptr;

    static void Register(Engine::ComponentRegistry& registry);

    // Shows the period's name and asks for its list; nothing without an online board name.
    // Only the latest request's reply is shown.
    void GetRecords(std::string headerText, std::uint8_t month, std::int16_t year,
                    Com::Quarnel::Tallyo::Guid playerId);
    void OpenCalender();
    void CloseCalender();
    void ChooseLevel();
    // Asks for the list that did not come again.
    void RetryRecords();

    void Start() override;

private:
    struct Request {
        std::string Header;
        std::uint8_t Month = 0;
        std::int16_t Year = 0;
        Com::Quarnel::Tallyo::Guid PlayerId;
    };

    void OnResponseGetPublicTopScoresMessage(
        const Com::Quarnel::Tallyo::Networking::ResponseGetPublicTopScoresMessageArgs& args);
    void OnNoAnswer();
    void ShowLoading(bool shown);

    std::unique_ptr<Com::Quarnel::Tallyo::TallyoApi> versionCheck;
    // A new one for every request, so that the reply to an earlier request reaches nobody.
    std::unique_ptr<Com::Quarnel::Tallyo::TallyoApi> network;
    Engine::Subscription versionReply;
    std::vector<Engine::Subscription> listReplies;
    Com::Quarnel::Tallyo::HttpClient::RequestWatch pending;
    Request last;
};

}  // namespace Orbvale
