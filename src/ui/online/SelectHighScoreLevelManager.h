#pragma once

#include "engine/core/Component.h"

namespace Engine {
class ComponentRegistry;
class GameObject;
}  // namespace Engine

namespace Orbvale {

// Guards the leaderboard level list: a player without an online identity sees the panel that
// invites them to sign up instead of lists they cannot open.
class SelectHighScoreLevelManager : public Engine::Component {
public:
    Engine::GameObject* noAccountPanel = nullptr;

    static void Register(Engine::ComponentRegistry& registry);

    void OpenMainMenu();
    void OpenCreatePlayer();

    void Start() override;

private:
    void LeaveTo(const char* sceneName);
};

}  // namespace Orbvale
