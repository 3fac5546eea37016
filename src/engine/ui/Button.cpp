#include "engine/ui/Button.h"

namespace Engine {

void Button::Register(ComponentRegistry& registry) {
    auto type = registry.Add<Button>("Button");
    AddSelectableFields(type)
        .Field("onClick", &Button::onClick)
        .Field("shortcutKey", &Button::shortcutKey)
        .Field("shortcutButton", &Button::shortcutButton);
}

void Button::Press() {
    if (IsInteractable()) Notify("onClick", onClick, Clicked);
}

}  // namespace Engine
