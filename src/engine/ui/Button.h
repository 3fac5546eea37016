#pragma once

#include "engine/ui/Selectable.h"

#include <string>
#include <vector>

namespace Engine {

// Runs its click handlers when clicked or when its shortcut is pressed, and its press and
// release handlers while it is held down: by the pointer (released anywhere), by its shortcut
// key or by its shortcut controller button. Scene files bind handlers by name:
//     "Button": {"onClick": [{"object": "Menu", "method": "OpenLevel", "argument": "Level1"}],
//                "onPointerDown": [{"object": "Controls", "method": "BrakeDown"}],
//                "onPointerUp": [{"object": "Controls", "method": "BrakeUp"}],
//                "shortcutKey": "Escape", "shortcutButton": "start"}
// Shortcuts use the platform layer's names of keys and controller buttons.
class Button : public Selectable {
public:
    // What holds the button down; it is held while any of them does.
    enum class Holder : unsigned { Pointer = 1, ShortcutKey = 2, ShortcutButton = 4 };

    static void Register(ComponentRegistry& registry);

    std::vector<MethodCall> onClick;
    std::vector<MethodCall> onPointerDown;
    std::vector<MethodCall> onPointerUp;
    std::string shortcutKey;
    std::string shortcutButton;
    // Listeners added in code, after the bound handlers.
    Event<> Clicked;
    Event<> PointerDown;
    Event<> PointerUp;

    // What a click does; nothing while the button is not interactable.
    void Press();
    // The first holder sends the press-down handlers (nothing while not interactable), the last
    // one to let go the press-up handlers.
    void Hold(Holder by);
    void LetGo(Holder by);
    bool IsHeld() const { return holders != 0; }

    // A held button that is hidden or made non-interactable is released, so that nothing the
    // press started (a brake, a steer) outlives the button the player can see.
    void Update() override;
    void OnDisable() override;

protected:
    void OnPointerPress(Vector2) override { Hold(Holder::Pointer); }
    void OnPointerRelease() override { LetGo(Holder::Pointer); }
    void OnPointerClick() override { Press(); }

private:
    void LetGoOfAll();

    unsigned holders = 0;
};

}  // namespace Engine
