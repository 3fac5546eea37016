/*
 * Fetches one leaderboard list at a time and shows the rows, a loading screen or a no-connection
 * panel. Start sends a version check and, for a player with an online identity, asks for the
 * all-time list through GetRecords. GetRecords replaces the previous connection and its
 * subscriptions, then waits for a reply, a timeout, an exception or the callback given to pending;
 * each of them hides the loading screen. The arguments are kept in last, which RetryRecords sends
 * again.
 */
#include "ui/online/TopScoreManager.h"

#include "data/CurrentPlayer.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "leaderboard/controller/NetworkController.h"
#include "run/SharedGameData.h"
#include "ui/Localization.h"
#include "ui/online/PopulateRecordView.h"
#include "run/SceneNames.h"
#include "ui/online/Widgets.h"

#include <spdlog/spdlog.h>

#include <stdexcept>
#include <utility>

namespace Orbvale {

namespace Tallyo = Com::Quarnel::Tallyo;

void TopScoreManager::Register(Engine::ComponentRegistry& registry) {
    registry.Add<TopScoreManager>("TopScoreManager")
        .Field("networkController", &TopScoreManager::networkController)
        .Field("scrollView", &TopScoreManager::scrollView)
        .Field("chooseScores", &TopScoreManager::chooseScores)
        .Field("header", &TopScoreManager::header)
        .Field("noConnectionPanel", &TopScoreManager::noConnectionPanel)
        .Field("loadingScreen", &TopScoreManager::loadingScreen)
        .Method("OpenCalender", &TopScoreManager::OpenCalender)
        .Method("CloseCalender", &TopScoreManager::CloseCalender)
        .Method("ChooseLevel", &TopScoreManager::ChooseLevel)
        .Method("RetryRecords", &TopScoreManager::RetryRecords);
}

void TopScoreManager::Start() {
    if (!networkController || !scrollView)
        throw std::runtime_error("the top-score screen needs a networkController and a scrollView");
    // The check has its own TallyoApi, because GetRecords replaces network and would drop the
    // version reply with it.
    versionCheck = std::make_unique<Tallyo::TallyoApi>(
        networkController->ClientURL(), networkController->WebRequestTimeOutInMilliseconds,
        *networkController);
    // Subscribed before RequestVersion so that the reply finds a listener. A service version
    // either below or above ProtocolVersion leaves for the WrongVersion scene.
    versionReply = versionCheck->OnResponseVersion.Subscribe([this](std::int32_t version) {
        if (version != Tallyo::TallyoApi::ProtocolVersion) GetRuntime().LoadScene(SceneNames::WrongVersion);
    });
    versionCheck->RequestVersion();
    // Month 0 with year 0 asks for the all-time list. Without an online player no list is
    // requested.
    if (const auto& onlinePlayer = CurrentPlayer::PlayerInfo().OnlinePlayer)
        GetRecords(Localization::GetText("All Time"), 0, 0, onlinePlayer->PlayerID);
}

void TopScoreManager::GetRecords(std::string headerText, std::uint8_t month, std::int16_t year,
                                 Tallyo::Guid playerId) {
    const std::string& board = SharedGameData::Instance().OnlineBoardName;
    // Returns before anything is touched, so the header, the panels and last keep their former
    // values.
    if (board.empty()) return;
    if (header) header->text = headerText;
    SetShown(chooseScores, false);
    SetShown(noConnectionPanel, false);
    // The text is moved only now, after the header label has taken its copy.
    last = {std::move(headerText), month, year, playerId};

    // The old subscriptions are dropped before the assignment below destroys the api they were
    // made on.
    listReplies.clear();
    network = std::make_unique<Tallyo::TallyoApi>(
        networkController->ClientURL(), networkController->WebRequestTimeOutInMilliseconds,
        *networkController);
    Tallyo::TallyoApi& api = *network;
    const auto lost = [this] {
        pending.End();
        OnNoAnswer();
    };
    listReplies.push_back(api.OnResponseGetPublicTopScoresMessage.Subscribe(
        [this](const auto& args) { OnResponseGetPublicTopScoresMessage(args); }));
    listReplies.push_back(api.OnNetworkTimeout.Subscribe(lost));
    listReplies.push_back(api.OnException.Subscribe([lost](const std::exception&) { lost(); }));
    ShowLoading(true);
    // Begun before the request goes out, so that the whole wait is covered.
    pending.Begin(*this, networkController->WebRequestTimeOutInMilliseconds,
                  [this] { OnNoAnswer(); });
    api.RequestGetTopResults(playerId, month, year, board);
}

void TopScoreManager::OnResponseGetPublicTopScoresMessage(
    const Tallyo::Networking::ResponseGetPublicTopScoresMessageArgs& args) {
    pending.End();
    ShowLoading(false);
    // A refusal is still an answer: the no-connection panel stays hidden, the reason goes to the
    // log and the scroll view is not repopulated.
    if (!args.Success()) {
        spdlog::warn("the top list of \"{}\" was refused (error {})",
                     SharedGameData::Instance().OnlineBoardName, static_cast<int>(args.Error()));
        return;
    }
    scrollView->Populate(args.Results());
}

void TopScoreManager::OnNoAnswer() {
    ShowLoading(false);
    SetShown(noConnectionPanel, true);
}

void TopScoreManager::ShowLoading(bool shown) {
    SetShown(loadingScreen, shown);
}

void TopScoreManager::RetryRecords() {
    // GetRecords takes its arguments by value, so it works on copies while it overwrites last.
    GetRecords(last.Header, last.Month, last.Year, last.PlayerId);
}

void TopScoreManager::OpenCalender() {
    SetShown(chooseScores, true);
}

void TopScoreManager::CloseCalender() {
    SetShown(chooseScores, false);
}

void TopScoreManager::ChooseLevel() {
    GetTime().SetTimeScale(1.0f);
    GetRuntime().LoadScene(SceneNames::SelectHighScoreLevel);
}

}  // namespace Orbvale
