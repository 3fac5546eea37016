#pragma once

#include "engine/ui/Selectable.h"

#include <string>
#include <vector>

namespace Engine {

// Runs its click handlers when clicked or when its shortcut is pressed. Scene files bind
// handlers by name:
//     "Button": {"onClick": [{"object": "Menu", "method": "OpenLevel", "argument": "Level1"}],
//                "shortcutKey": "Escape", "shortcutButton": "start"}
// Shortcuts use the platform layer's names of keys and controller buttons.
class Button : public Selectable {
public:
    static void Register(ComponentRegistry& registry);

    std::vector<MethodCall> onClick;
    std::string shortcutKey;
    std::string shortcutButton;
    // Listeners added in code, after the bound handlers.
    Event<> Clicked;

    // What a click does; nothing while the button is not interactable.
    void Press();

protected:
    void OnPointerClick() override { Press(); }
};

}  // namespace Engine
