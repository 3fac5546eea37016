/*
 * Places a column of child rows by a running offset from the top edge, then sizes the object to
 * fit them.
 */
#include "engine/ui/VerticalLayout.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void VerticalLayout::Register(ComponentRegistry& registry) {
    registry.Add<VerticalLayout>("VerticalLayout")
        .Field("spacing", &VerticalLayout::spacing)
        .Field("padding", &VerticalLayout::padding);
}

void VerticalLayout::Rebuild() {
    const Transform& transform = GetTransform();
    float top = padding;
    bool first = true;
    for (std::size_t i = 0; i < transform.GetChildCount(); ++i) {
        const GameObject& child = transform.GetChild(i).GetGameObject();
        auto* row = child.GetComponent<RectTransform>();
        // An inactive child takes up neither height nor spacing, so the rows below it close the
        // gap.
        if (!row || !child.IsActiveSelf()) continue;
        if (!first) top += spacing;
        first = false;
        row->anchorMin = {0.0f, 1.0f};
        row->anchorMax = {1.0f, 1.0f};
        row->pivot = {0.5f, 1.0f};
        // With padding 10, spacing 5 and rows 40 and 60 tall, the rows sit at -10 and -55, and the
        // object becomes 125 tall.
        row->anchoredPosition = {0.0f, -top};
        row->sizeDelta.x = -2.0f * padding;
        top += row->sizeDelta.y;
    }
    if (auto* own = GetComponent<RectTransform>()) own->sizeDelta.y = top + padding;
}

}  // namespace Engine
