#pragma once

#include <vector>

namespace Engine {
class GameObject;
}

namespace Orbvale {

// Shows exactly one of a screen's panels at a time.
class ScreenManager {
public:
    // The panels it knows, in the order added.
    std::vector<Engine::GameObject*> Screens;

    void AddScreen(Engine::GameObject* screen);
    // Hides every known panel but screenOpen and shows screenOpen; a panel that was never added
    // is never shown.
    void OpenScreen(const Engine::GameObject* screenOpen);
};

}  // namespace Orbvale
