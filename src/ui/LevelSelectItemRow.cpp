/*
 * Opens the score screen for the row's level. The level travels in the shared game data, because
 * the same DisplayScore scene is loaded whichever row was chosen.
 */
#include "ui/LevelSelectItemRow.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "run/SceneNames.h"
#include "run/SharedGameData.h"

namespace Orbvale {

void LevelSelectItemRow::Register(Engine::ComponentRegistry& registry) {
    auto type = registry.Add<LevelSelectItemRow>("LevelSelectItemRow");
    AddRowFields(type)
        .Field("playButton", &LevelSelectItemRow::playButton)
        .Field("blankButton", &LevelSelectItemRow::blankButton)
        .Field("lockedImage", &LevelSelectItemRow::lockedImage)
        .Method("GoToLevel", &LevelSelectItemRow::GoToLevel);
}

// Locking only switches the two covering objects on or off; the play button itself is not changed.
void LevelSelectItemRow::SetLocked(bool value) {
    locked = value;
    if (blankButton) blankButton->GetGameObject().SetActive(value);
    if (lockedImage) lockedImage->GetGameObject().SetActive(value);
}

// The board name is the level's scene name, and it is set before the score scene is requested.
void LevelSelectItemRow::GoToLevel() {
    SharedGameData::Instance().OnlineBoardName = SceneName;
    GetRuntime().LoadScene(SceneNames::DisplayScore);
}

void LevelSelectItemRow::Awake() {
    if (playButton) clicked = playButton->Clicked.Subscribe([this] { GoToLevel(); });
}

}  // namespace Orbvale
