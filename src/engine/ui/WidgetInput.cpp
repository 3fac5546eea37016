/*
 * Routes pointer, key and text input to the scene's widgets. A press finds the topmost hit and
 * remembers both the selectable and the scroll view above it; moves then drag one or the other,
 * and a release clicks only if the same selectable is still the target. Shortcuts take a separate
 * path, with a list of held buttons pairing each press with its release. The field being edited is
 * remembered between events and takes keys ahead of the shortcuts.
 */
#include "engine/ui/WidgetInput.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/WidgetTree.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace Engine {

namespace {

// The nearest enabled component of type T on the object or above it, up to its canvas.
template <class T>
T* FindAbove(const GameObject& object) {
    for (const Transform* at = &object.GetTransform(); at; at = at->GetParent()) {
        const GameObject& current = at->GetGameObject();
        // A disabled component is passed over and the search goes on upwards.
        for (T* found : current.template GetComponents<T>())
            if (found->IsActiveAndEnabled()) return found;
        // Tested after the components, so one on the canvas's own object can still be found.
        if (current.GetComponent<Canvas>()) break;
    }
    return nullptr;
}

}  // namespace

void WidgetInput::Pointer(Vector2 position, PointerAction action) {
    switch (action) {
        case PointerAction::Press:
            return Press(position);
        case PointerAction::Move:
            return Move(position);
        case PointerAction::Release:
            return Release(position);
    }
}

const GameObject* WidgetInput::FindHit(Vector2 position) const {
    const GameObject* topmost = nullptr;
    ForEachShownWidget(*scene, [&](const WidgetVisit& visit) {
        // The walk runs from bottom to top, so the last match is the topmost. A widget must
        // contain the position in both its rectangle and its clip, so a row scrolled out of view
        // takes no hits.
        if (visit.widget.raycastTarget && visit.rect.Contains(position) &&
            visit.clip.Contains(position))
            topmost = &visit.widget.GetGameObject();
    });
    return topmost;
}

Selectable* WidgetInput::FindTarget(Vector2 position) const {
    return TargetOf(FindHit(position));
}

Selectable* WidgetInput::TargetOf(const GameObject* hit) {
    Selectable* target = hit ? FindAbove<Selectable>(*hit) : nullptr;
    // A nearest selectable that is not interactable ends the matter; one further up is not tried
    // in its place.
    return target && target->IsInteractable() ? target : nullptr;
}

void WidgetInput::Press(Vector2 position) {
    const GameObject* hit = FindHit(position);
    Selectable* target = TargetOf(hit);
    // Pressing anywhere but on the edited field ends its edit. The reference is cleared before
    // EndEdit, so code run from there finds no field being edited.
    if (InputField* field = LiveEditedField(); field && field != target) {
        edited = nullptr;
        field->EndEdit();
    }
    // A press that arrives before the last one was released lets go of the old widget first.
    EndPress();
    pressed = target;
    pressedView = hit ? FindAbove<ScrollView>(*hit) : nullptr;
    draggingView = false;
    pressPosition = lastPosition = position;
    if (target) target->OnPointerPress(position);
}

void WidgetInput::Move(Vector2 position) {
    const Vector2 delta = position - lastPosition;
    lastPosition = position;
    Selectable* target = pressed.Get();
    // A widget that takes drags, such as a slider, keeps the gesture even inside a scroll view. If
    // it stops being interactable midway, the moves are swallowed and do not scroll the view.
    if (target && target->TakesDrag()) {
        if (target->IsInteractable()) target->OnPointerDrag(position);
        return;
    }
    ScrollView* view = pressedView.Get();
    if (!view) return;
    if (!draggingView && glm::distance(position, pressPosition) > DragThreshold) {
        // The press turns into a scroll: it no longer clicks what it started on.
        draggingView = true;
        EndPress();
        // The first drag covers the whole distance since the press, so the content catches up with
        // the pointer. After a press at y 100, a move to 106 does nothing, one to 112 drags by 12,
        // and one to 115 drags by 3.
        view->DragBy(position.y - pressPosition.y);
    } else if (draggingView) {
        view->DragBy(delta.y);
    }
}

void WidgetInput::EndPress() {
    Selectable* target = pressed.Get();
    // Cleared before the call, so input arriving from OnPointerRelease cannot release the same
    // widget twice.
    pressed = nullptr;
    if (target) target->OnPointerRelease();
}

void WidgetInput::Release(Vector2 position) {
    // Read before EndPress clears it. After a scroll it is already null, so the release clicks
    // nothing.
    Selectable* target = pressed.Get();
    EndPress();
    pressedView = nullptr;
    draggingView = false;
    // The target is looked up again after OnPointerRelease has run, so a widget that was hidden or
    // disabled by then gets no click.
    if (!target || FindTarget(position) != target) return;
    target->OnPointerClick();
    if (auto* field = dynamic_cast<InputField*>(target)) {
        edited = field;
        field->BeginEdit();
    }
}

void WidgetInput::Scroll(Vector2 position, float lines) {
    if (const GameObject* hit = FindHit(position))
        if (ScrollView* view = FindAbove<ScrollView>(*hit)) view->ScrollLines(lines);
}

void WidgetInput::Key(std::string_view keyName) {
    if (InputField* field = LiveEditedField()) {
        if (keyName == "Backspace") {
            field->DeleteBackward();
        } else if (keyName == "Return" || keyName == "Keypad Enter") {
            edited = nullptr;
            field->EndEdit();
        } else if (keyName == "Escape") {
            edited = nullptr;
            field->CancelEdit();
        }
        // Keys without a meaning here are swallowed too, so typing a letter in a field cannot set
        // off a button's shortcut.
        return;
    }
    PressShortcut(keyName, Button::Holder::ShortcutKey,
                  [keyName](const Button& button) { return button.shortcutKey == keyName; });
}

void WidgetInput::KeyUp(std::string_view keyName) {
    ReleaseShortcut(keyName, Button::Holder::ShortcutKey);
}

void WidgetInput::ControllerButton(std::string_view buttonName) {
    PressShortcut(buttonName, Button::Holder::ShortcutButton, [buttonName](const Button& button) {
        return button.shortcutButton == buttonName;
    });
}

void WidgetInput::ControllerButtonUp(std::string_view buttonName) {
    ReleaseShortcut(buttonName, Button::Holder::ShortcutButton);
}

template <class Shortcut>
void WidgetInput::PressShortcut(std::string_view name, Button::Holder by, Shortcut matches) {
    // A second press without a release (a lost key-up) starts over.
    ReleaseShortcut(name, by);
    Button* topmost = nullptr;
    ForEachShownWidget(*scene, [&](const WidgetVisit& visit) {
        if (auto* button = dynamic_cast<Button*>(&visit.widget);
            button && button->interactable && matches(*button))
            topmost = button;
    });
    if (!topmost) return;
    // Listed and held before Press runs the click, so a release that comes from a handler finds
    // the entry.
    heldShortcuts.push_back({std::string(name), by, topmost});
    topmost->Hold(by);
    topmost->Press();
}

void WidgetInput::ReleaseShortcut(std::string_view name, Button::Holder by) {
    const auto held = std::ranges::find_if(heldShortcuts, [&](const HeldShortcut& shortcut) {
        return shortcut.name == name && shortcut.by == by;
    });
    if (held == heldShortcuts.end()) return;
    // Off the list before the handlers run, which may press or release shortcuts themselves.
    Ref<Button> button = held->button;
    // Erasing invalidates the iterator, which is why the button reference was copied out first.
    heldShortcuts.erase(held);
    if (Button* released = button.Get()) released->LetGo(by);
}

void WidgetInput::TextInput(std::string_view typed) {
    if (InputField* field = LiveEditedField()) field->InsertText(typed);
}

InputField* WidgetInput::LiveEditedField() {
    InputField* field = edited.Get();
    if (!field) return nullptr;
    // Checked whenever the field is needed, not when it changes: a field that was hidden or
    // disabled ends its edit at the next press, key or typed text.
    if (field->IsEditing() && field->IsInteractable()) return field;
    edited = nullptr;
    field->EndEdit();
    return nullptr;
}

}  // namespace Engine
