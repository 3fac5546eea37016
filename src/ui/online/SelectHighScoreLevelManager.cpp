/*
 * Sets the no-account panel once at scene start from the current player's online identity, and
 * leaves for the main menu or the sign-up scene through one shared exit.
 */
#include "ui/online/SelectHighScoreLevelManager.h"

#include "data/CurrentPlayer.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "run/SceneNames.h"

namespace Orbvale {

void SelectHighScoreLevelManager::Register(Engine::ComponentRegistry& registry) {
    registry.Add<SelectHighScoreLevelManager>("SelectHighScoreLevelManager")
        .Field("noAccountPanel", &SelectHighScoreLevelManager::noAccountPanel)
        .Method("OpenMainMenu", &SelectHighScoreLevelManager::OpenMainMenu)
        .Method("OpenCreatePlayer", &SelectHighScoreLevelManager::OpenCreatePlayer);
}

void SelectHighScoreLevelManager::Start() {
    // OnlinePlayer is read only here, so a later change to it shows when the scene starts again.
    if (noAccountPanel) noAccountPanel->SetActive(!CurrentPlayer::PlayerInfo().OnlinePlayer);
}

void SelectHighScoreLevelManager::LeaveTo(const char* sceneName) {
    // Reset before the load, so the next scene does not inherit the scale this one ran at.
    GetTime().SetTimeScale(1.0f);
    GetRuntime().LoadScene(sceneName);
}

void SelectHighScoreLevelManager::OpenMainMenu() {
    LeaveTo(SceneNames::Main);
}

void SelectHighScoreLevelManager::OpenCreatePlayer() {
    LeaveTo(SceneNames::CreatePlayer);
}

}  // namespace Orbvale
