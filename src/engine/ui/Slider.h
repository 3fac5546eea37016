#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/SlideDirection.h"

#include <vector>

namespace Engine {

// A value between a minimum and a maximum, set by pressing or dragging along the slider.
// Its handlers run whenever the value changes.
class Slider : public Selectable {
public:
    static void Register(ComponentRegistry& registry);

    SlideDirection direction = SlideDirection::LeftToRight;
    std::vector<MethodCall> onValueChanged;
    Event<float> ValueChanged;

    float GetMinValue() const { return minValue; }
    float GetMaxValue() const { return maxValue; }
    // std::invalid_argument unless both are numbers and min <= max; the value is clamped into
    // the new range.
    void SetRange(float min, float max);
    float GetValue() const { return value; }
    // Clamped to the range; runs the handlers when the value changes. std::invalid_argument for
    // a value that is not a number.
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);

    // A scene may list the range after the value; the value is clamped once all are read.
    void Awake() override;

protected:
    void OnPointerPress(Vector2 position) override { OnPointerDrag(position); }
    bool TakesDrag() const override { return true; }
    void OnPointerDrag(Vector2 position) override;

private:
    static void CheckRange(float min, float max);
    float Clamped(float candidate) const;

    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
};

}  // namespace Engine
