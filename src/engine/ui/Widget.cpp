/*
 * Answers whether a widget is shown, and where, by looking at the objects above it.
 */
#include "engine/ui/Widget.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Panel.h"

namespace Engine {

bool Widget::IsShown() const {
    if (!IsActiveAndEnabled()) return false;
    for (const Transform* at = &GetTransform(); at; at = at->GetParent()) {
        const GameObject& object = at->GetGameObject();
        // Checked before the canvas, so a hidden panel on the canvas's own object hides the widget
        // too.
        if (const auto* panel = object.GetComponent<Panel>(); panel && !panel->visible)
            return false;
        // The nearest canvas settles the answer; a widget with none above it is not shown.
        if (const auto* canvas = object.GetComponent<Canvas>()) return canvas->IsActiveAndEnabled();
    }
    return false;
}

Rect Widget::GetCanvasRect() const {
    const auto placement = GetCanvasPlacement(GetGameObject());
    return placement ? placement->GetRect() : Rect{};
}

}  // namespace Engine
