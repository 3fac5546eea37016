/*
 * Adds the online components to a registry by calling the static Register of each class, so the
 * names of fields and methods stay beside the code they belong to.
 */
#include "ui/online/OnlineComponents.h"

#include "leaderboard/controller/NetworkController.h"
#include "ui/online/LeaderBoardManager.h"
#include "ui/online/MessageToSignUpManager.h"
#include "ui/online/PopulateRecordButtonsView.h"
#include "ui/online/PopulateRecordView.h"
#include "ui/online/RecordButtonRowItem.h"
#include "ui/online/RecordRowItem.h"
#include "ui/online/SelectHighScoreLevelManager.h"
#include "ui/online/TopScoreManager.h"

namespace Orbvale {

// A new online component needs a line here as well as its own Register, or this call leaves it
// unknown to the registry.
void RegisterOnlineComponents(Engine::ComponentRegistry& registry) {
    Com::Quarnel::Tallyo::HttpClient::NetworkController::Register(registry);
    LeaderBoardManager::Register(registry);
    MessageToSignUpManager::Register(registry);
    SelectHighScoreLevelManager::Register(registry);
    TopScoreManager::Register(registry);
    PopulateRecordView::Register(registry);
    PopulateRecordButtonsView::Register(registry);
    RecordRowItem::Register(registry);
    RecordButtonRowItem::Register(registry);
}

}  // namespace Orbvale
