/*
 * Keeps a list of panels and switches which one is active in a single pass.
 */
#include "ui/online/ScreenManager.h"

#include "engine/core/GameObject.h"

namespace Orbvale {

void ScreenManager::AddScreen(Engine::GameObject* screen) {
    if (screen) Screens.push_back(screen);
}

void ScreenManager::OpenScreen(const Engine::GameObject* screenOpen) {
    for (Engine::GameObject* screen : Screens) {
        // AddScreen stores no null, so a null screenOpen matches none of its panels and hides them
        // all.
        if (screen != screenOpen) {
            screen->SetActive(false);
        } else if (!screen->IsActiveSelf()) {
            screen->SetActive(true);
        }
    }
}

}  // namespace Orbvale
