#pragma once

#include "engine/core/Event.h"
#include "ui/LevelItemRow.h"

namespace Engine {
class Button;
}

namespace Orbvale {

// A row of the leaderboard list: its button opens the level's top scores. Until the level has
// been finished once on this device, a blank button and a lock cover it.
class LevelSelectItemRow : public LevelItemRow {
public:
    Engine::Button* playButton = nullptr;
    Engine::Image* blankButton = nullptr;
    Engine::Image* lockedImage = nullptr;
    bool HasLeaderBoard = false;

    static void Register(Engine::ComponentRegistry& registry);

    bool GetLocked() const { return locked; }
    void SetLocked(bool value);

    void GoToLevel();

    void Awake() override;

private:
    bool locked = false;
    Engine::Subscription clicked;
};

}  // namespace Orbvale
