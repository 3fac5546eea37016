#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Widget.h"

namespace Engine {

class RectTransform;
class Scrollbar;

// A window onto content taller than itself; what lies outside the view is neither drawn nor
// takes clicks. The content is kept anchored at the top edge of its parent and moved up as the
// view scrolls down. The vertical position runs from 0 (the content's bottom in view) to 1 (its
// top); with a scroll bar the bar's value is that position, both ways. Dragging inside the view
// moves the content with the pointer; the mouse wheel scrolls by scrollSensitivity per line.
class ScrollView : public Widget {
public:
    static void Register(ComponentRegistry& registry);

    RectTransform* content = nullptr;
    Scrollbar* verticalScrollbar = nullptr;
    // Canvas units per wheel line.
    float scrollSensitivity = 60.0f;

    float GetVerticalNormalizedPosition() const { return position; }
    // Clamped to 0..1.
    void SetVerticalNormalizedPosition(float value);
    // Moves the content with a pointer that moved by canvasDeltaY.
    void DragBy(float canvasDeltaY);
    // Positive lines scroll towards the top.
    void ScrollLines(float lines);

    void Awake() override;
    // Lays the content out (when it has a VerticalLayout), sizes the scroll bar's handle and
    // places the content for the current position.
    void LateUpdate() override;

private:
    // In canvas units; 0 without content.
    float ContentHeight() const;
    // How much taller than the view the content is, in canvas units.
    float Overflow() const;
    void Apply(float value);

    float position = 1.0f;
    Subscription scrollbarChanged;
};

}  // namespace Engine
