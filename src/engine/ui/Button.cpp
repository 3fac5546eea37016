/*
 * Turns presses from several sources into one held state and sends down and up notifications only
 * when that state changes.
 */
#include "engine/ui/Button.h"

namespace Engine {

void Button::Register(ComponentRegistry& registry) {
    auto type = registry.Add<Button>("Button");
    AddSelectableFields(type)
        .Field("onClick", &Button::onClick)
        .Field("onPointerDown", &Button::onPointerDown)
        .Field("onPointerUp", &Button::onPointerUp)
        .Field("shortcutKey", &Button::shortcutKey)
        .Field("shortcutButton", &Button::shortcutButton);
}

void Button::Press() {
    if (IsInteractable()) Notify("onClick", onClick, Clicked);
}

void Button::Hold(Holder by) {
    if (!IsInteractable()) return;
    const bool wasHeld = IsHeld();
    // Each holder has its own bit: pointer and key give 1 | 2 = 3, and releasing the pointer
    // leaves 2, still held.
    holders |= static_cast<unsigned>(by);
    if (!wasHeld) Notify("onPointerDown", onPointerDown, PointerDown);
}

void Button::LetGo(Holder by) {
    // A release after LetGoOfAll finds its bit gone, so no second up is sent.
    if (!(holders & static_cast<unsigned>(by))) return;
    holders &= ~static_cast<unsigned>(by);
    if (!IsHeld()) Notify("onPointerUp", onPointerUp, PointerUp);
}

void Button::LetGoOfAll() {
    if (!IsHeld()) return;
    holders = 0;
    Notify("onPointerUp", onPointerUp, PointerUp);
}

void Button::Update() {
    if (!IsInteractable()) LetGoOfAll();
}

void Button::OnDisable() {
    LetGoOfAll();
}

}  // namespace Engine
