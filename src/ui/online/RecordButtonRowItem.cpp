/*
 * Passes a press on a month button to the scene's TopScoreManager, together with the label, the
 * period and the signed-in player's id. The creator of the button sets label and period after
 * instantiating it; they are read only at the press.
 */
#include "ui/online/RecordButtonRowItem.h"

#include "data/CurrentPlayer.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/online/TopScoreManager.h"

#include <utility>

namespace Orbvale {

void RecordButtonRowItem::Register(Engine::ComponentRegistry& registry) {
    registry.Add<RecordButtonRowItem>("RecordButtonRowItem")
        .Field("recordButton", &RecordButtonRowItem::recordButton)
        .Field("pressButton", &RecordButtonRowItem::pressButton)
        .Method("PressButton", &RecordButtonRowItem::PressButton);
}

std::string RecordButtonRowItem::GetRecordButtonText() const {
    return recordButton ? recordButton->text : std::string();
}

void RecordButtonRowItem::SetRecordButtonText(std::string text) {
    if (recordButton) recordButton->text = std::move(text);
}

void RecordButtonRowItem::PressButton() {
    const auto& onlinePlayer = CurrentPlayer::PlayerInfo().OnlinePlayer;
    if (!topScoreManager || !onlinePlayer) return;
    topScoreManager->GetRecords(GetRecordButtonText(), Month, Year, onlinePlayer->PlayerID);
}

void RecordButtonRowItem::Awake() {
    // Looked up once; if none is found, presses do nothing.
    topScoreManager = GetScene().FindObjectOfType<TopScoreManager>();
    // The subscription is kept as a member because its handler captures this.
    if (pressButton) clicked = pressButton->Clicked.Subscribe([this] { PressButton(); });
}

}  // namespace Orbvale
