#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"
#include "engine/ui/Button.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;
class InputField;
class Scene;
class ScrollView;
class Selectable;

enum class PointerAction { Press, Move, Release };

// Delivers the player's pointer, keys and typed text to the widgets of one scene. The platform
// layer converts window positions to canvas units (Canvas::ScreenToCanvas) and names keys and
// controller buttons as Button shortcuts do.
//
// The pointer hits the topmost shown widget under it that takes hits; the selectable widget on
// that object or above it (a button under its own label) gets the press, and a release over the
// same widget clicks it. Nothing is pressed when that widget is not interactable, so a greyed
// out button still covers whatever lies beneath it. A button is held from the press until the
// pointer goes up anywhere, and by a shortcut from its key or controller button going down
// until it goes up.
class WidgetInput : public SceneSystem {
public:
    // Pointer travel, in canvas units, after which a press inside a scroll view becomes a drag
    // of the view instead of a click.
    static constexpr float DragThreshold = 10.0f;

    explicit WidgetInput(Scene& scene) : scene(&scene) {}

    void Pointer(Vector2 position, PointerAction action);
    // A mouse wheel over a scroll view; positive lines scroll towards the top.
    void Scroll(Vector2 position, float lines);
    // While a text field is being edited, keys edit it (Backspace, Return ends, Escape cancels)
    // and press no shortcut. Otherwise the topmost interactable button whose shortcutKey is
    // keyName is held and clicked.
    void Key(std::string_view keyName);
    // Lets go of the button the key holds.
    void KeyUp(std::string_view keyName);
    // The topmost interactable button whose shortcutButton is buttonName is held and clicked.
    void ControllerButton(std::string_view buttonName);
    void ControllerButtonUp(std::string_view buttonName);
    // Typed text (UTF-8) for the field being edited.
    void TextInput(std::string_view typed);

    // The widget a click at this position would reach; null when none would.
    Selectable* FindTarget(Vector2 position) const;
    InputField* GetEditedField() const { return edited.Get(); }

private:
    // The topmost object under the position with a widget that takes hits.
    const GameObject* FindHit(Vector2 position) const;
    // The interactable selectable that a hit on this object reaches.
    static Selectable* TargetOf(const GameObject* hit);
    // A key or controller button holding a button down.
    struct HeldShortcut {
        std::string name;
        Button::Holder by;
        Ref<Button> button;
    };

    template <class Shortcut>
    void PressShortcut(std::string_view name, Button::Holder by, Shortcut matches);
    void ReleaseShortcut(std::string_view name, Button::Holder by);
    // The pressed widget's press ends; it clicks nothing any more.
    void EndPress();
    void Press(Vector2 position);
    void Move(Vector2 position);
    void Release(Vector2 position);
    // The edited field, once it can no longer be edited (hidden, made non-interactable), stops.
    InputField* LiveEditedField();

    Scene* scene;
    Ref<Selectable> pressed;
    Ref<ScrollView> pressedView;
    bool draggingView = false;
    Vector2 pressPosition{0.0f};
    Vector2 lastPosition{0.0f};
    Ref<InputField> edited;
    std::vector<HeldShortcut> heldShortcuts;
};

}  // namespace Engine
