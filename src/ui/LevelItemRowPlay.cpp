/*
 * Starts a single-player run of the row's level when its button is clicked. Awake ties the button
 * to GoToLevel, and SetLocked decides whether the button can be clicked at all.
 */
#include "ui/LevelItemRowPlay.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "run/SharedGameData.h"

namespace Orbvale {

namespace {

const Engine::Color LockedColor{0.5f, 0.5f, 0.5f, 0.5f};
const Engine::Color OpenColor{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

void LevelItemRowPlay::Register(Engine::ComponentRegistry& registry) {
    auto type = registry.Add<LevelItemRowPlay>("LevelItemRowPlay");
    AddRowFields(type)
        .Field("playButton", &LevelItemRowPlay::playButton)
        .Field("playButtonImage", &LevelItemRowPlay::playButtonImage)
        .Field("lockSprite", &LevelItemRowPlay::lockSprite)
        .Field("lockSpriteBG", &LevelItemRowPlay::lockSpriteBG)
        .Method("GoToLevel", &LevelItemRowPlay::GoToLevel);
}

// The lock works through the button's interactable flag, as GoToLevel does not look at the stored
// value. Each part is optional, so a template may leave some out.
void LevelItemRowPlay::SetLocked(bool value) {
    locked = value;
    if (playButtonImage) playButtonImage->color = value ? LockedColor : OpenColor;
    if (lockSprite) lockSprite->SetActive(value);
    if (lockSpriteBG) lockSpriteBG->SetActive(value);
    if (playButton) playButton->interactable = !value;
}

// The mode lives in the shared game data, not in the scene, and is set before the load is
// requested.
void LevelItemRowPlay::GoToLevel() {
    SharedGameData::Instance().Mode = GameMode::SinglePlayer;
    GetTime().SetTimeScale(1.0f);
    GetRuntime().LoadScene(SceneName);
}

void LevelItemRowPlay::Awake() {
    if (playButton) clicked = playButton->Clicked.Subscribe([this] { GoToLevel(); });
}

}  // namespace Orbvale
