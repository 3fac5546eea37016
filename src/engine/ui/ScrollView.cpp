/*
 * Converts a scroll position of 0..1 into an offset of the content, measured against how far it
 * overflows the view. With a scroll bar, changes go through the bar, whose handler calls Apply;
 * without one, Apply is called directly. LateUpdate repeats the placement, so the position is the
 * lasting state and the offset follows when sizes change.
 */
#include "engine/ui/ScrollView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/VerticalLayout.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void ScrollView::Register(ComponentRegistry& registry) {
    auto type = registry.Add<ScrollView>("ScrollView");
    AddWidgetFields(type)
        .Field("content", &ScrollView::content)
        .Field("verticalScrollbar", &ScrollView::verticalScrollbar)
        .Field("scrollSensitivity", &ScrollView::scrollSensitivity)
        .Field("verticalNormalizedPosition",
               [](ScrollView& view, const nlohmann::json& value, FieldContext& context) {
                   FieldKind<float>::Read(value, view.position, context);
                   if (view.position < 0.0f || view.position > 1.0f)
                       ThrowExpected("a value 0..1", value);
               });
}

void ScrollView::Awake() {
    if (content) {
        // With both anchors and the pivot at the top, anchoredPosition.y is exactly how far the
        // content's top lies above its parent's, which Apply depends on.
        content->anchorMin.y = 1.0f;
        content->anchorMax.y = 1.0f;
        content->pivot.y = 1.0f;
    }
    if (verticalScrollbar) {
        // The view's position overrides the bar's own value, silently and before subscribing, so
        // start-up raises no change event.
        verticalScrollbar->SetValueWithoutNotify(position);
        scrollbarChanged =
            verticalScrollbar->ValueChanged.Subscribe([this](float value) { Apply(value); });
    }
    Apply(position);
}

void ScrollView::SetVerticalNormalizedPosition(float value) {
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    // The bar's change handler applies the position, so that both always agree.
    if (verticalScrollbar)
        verticalScrollbar->SetValue(clamped);
    else
        Apply(clamped);
}

void ScrollView::DragBy(float canvasDeltaY) {
    const float overflow = Overflow();
    // Pointer and content move together: with an overflow of 400, dragging up by 100 takes the
    // position from 1 to 0.75, which Apply turns into an offset of 100 canvas units. Content that
    // fits is left alone, which also avoids dividing by 0.
    if (overflow > 0.0f) SetVerticalNormalizedPosition(position - canvasDeltaY / overflow);
}

void ScrollView::ScrollLines(float lines) {
    const float overflow = Overflow();
    if (overflow > 0.0f)
        SetVerticalNormalizedPosition(position + lines * scrollSensitivity / overflow);
}

void ScrollView::LateUpdate() {
    if (!content) return;
    // Runs first, so that the heights read below belong to the new layout.
    if (auto* layout = content->GetComponent<VerticalLayout>()) layout->Rebuild();
    if (verticalScrollbar) {
        const float contentHeight = ContentHeight();
        const float viewHeight = GetCanvasRect().GetSize().y;
        // A view of 500 over content of 2000 gives a handle of 0.25; content shorter than the view
        // gives more than 1, which SetSize clamps.
        verticalScrollbar->SetSize(contentHeight > 0.0f ? viewHeight / contentHeight : 1.0f);
    }
    Apply(position);
}

float ScrollView::ContentHeight() const {
    if (!content) return 0.0f;
    const auto placement = GetCanvasPlacement(content->GetGameObject());
    return placement ? placement->GetRect().GetSize().y : 0.0f;
}

float ScrollView::Overflow() const {
    return std::max(0.0f, ContentHeight() - GetCanvasRect().GetSize().y);
}

void ScrollView::Apply(float value) {
    // Stored even when the content cannot be placed yet, so that a later LateUpdate can apply it.
    position = value;
    if (!content) return;
    const Transform* parent = content->GetTransform().GetParent();
    const auto parentPlacement =
        parent ? GetCanvasPlacement(parent->GetGameObject()) : std::nullopt;
    if (!parentPlacement || parentPlacement->scale.y == 0.0f) return;
    // Overflow is in canvas units but the offset is in the parent's: position 0.25 with an
    // overflow of 400 is 300 canvas units, or 150 at a parent scale of 2.
    content->anchoredPosition.y =
        (1.0f - position) * Overflow() / std::abs(parentPlacement->scale.y);
}

}  // namespace Engine
