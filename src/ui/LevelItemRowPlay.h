#pragma once

#include "engine/core/Event.h"
#include "ui/LevelItemRow.h"

namespace Engine {
class Button;
class GameObject;
}  // namespace Engine

namespace Orbvale {

// A row of the play list: its button starts the level, unless the unlock rule keeps it locked.
class LevelItemRowPlay : public LevelItemRow {
public:
    Engine::Button* playButton = nullptr;
    Engine::Image* playButtonImage = nullptr;
    Engine::GameObject* lockSprite = nullptr;
    Engine::GameObject* lockSpriteBG = nullptr;
    bool HasLeaderBoard = false;

    static void Register(Engine::ComponentRegistry& registry);

    bool GetLocked() const { return locked; }
    // A locked row greys its button out, shows the lock and takes no clicks.
    void SetLocked(bool value);

    // Plays the row's level.
    void GoToLevel();

    void Awake() override;

private:
    bool locked = false;
    Engine::Subscription clicked;
};

}  // namespace Orbvale
