#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/SlideDirection.h"

#include <vector>

namespace Engine {

// The scroll position of a scroll view, 0..1 (with the default direction, 1 is the top of the
// content), and the handle's share of the track. Pressing or dragging the track moves the
// handle's centre to the pointer. Its handlers run whenever the value changes.
class Scrollbar : public Selectable {
public:
    static void Register(ComponentRegistry& registry);

    SlideDirection direction = SlideDirection::BottomToTop;
    std::vector<MethodCall> onValueChanged;
    Event<float> ValueChanged;

    float GetValue() const { return value; }
    // Clamped to 0..1; runs the handlers when the value changes. std::invalid_argument for a
    // value that is not a number.
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);
    float GetSize() const { return size; }
    // Clamped to 0..1.
    void SetSize(float newSize);

protected:
    void OnPointerPress(Vector2 position) override { OnPointerDrag(position); }
    bool TakesDrag() const override { return true; }
    void OnPointerDrag(Vector2 position) override;

private:
    float value = 0.0f;
    float size = 0.2f;
};

}  // namespace Engine
