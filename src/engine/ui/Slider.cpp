/*
 * Keeps a slider's value finite and within its range, whether it comes from a scene, code or the
 * pointer. Changes made through SetValue, SetRange or dragging notify the handlers when the
 * clamped value differs; Awake and SetValueWithoutNotify stay silent.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace Engine {

void Slider::Register(ComponentRegistry& registry) {
    auto type = registry.Add<Slider>("Slider");
    AddSelectableFields(type)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value)
        .Field("direction", &Slider::direction, SlideDirectionNames())
        .Field("onValueChanged", &Slider::onValueChanged);
}

void Slider::Awake() {
    // The scene fields are stored unchecked, so the range is verified here before the value is
    // clamped to it; std::clamp needs min not above max.
    CheckRange(minValue, maxValue);
    value = Clamped(value);
}

void Slider::CheckRange(float min, float max) {
    // Equal ends are allowed and pin the value to that one number.
    if (!std::isfinite(min) || !std::isfinite(max) || min > max)
        throw std::invalid_argument("slider range " + std::to_string(min) + " .. " +
                                    std::to_string(max) + " is empty");
}

void Slider::SetRange(float min, float max) {
    // Checked before assigning, so that a refused range leaves the old one in place.
    CheckRange(min, max);
    minValue = min;
    maxValue = max;
    // Fits the current value to the new range: 8 in 0..10 becomes 5 when the range shrinks to
    // 0..5, and the handlers run.
    SetValue(value);
}

void Slider::SetValue(float newValue) {
    const float clamped = Clamped(newValue);
    if (clamped == value) return;
    value = clamped;
    Notify("onValueChanged", onValueChanged, ValueChanged, value);
}

void Slider::SetValueWithoutNotify(float newValue) {
    value = Clamped(newValue);
}

float Slider::Clamped(float candidate) const {
    if (!std::isfinite(candidate)) throw std::invalid_argument("slider value is not a number");
    return std::clamp(candidate, minValue, maxValue);
}

void Slider::OnPointerDrag(Vector2 position) {
    const float fraction = FractionAlong(GetCanvasRect(), position, direction);
    // For a range of -10..10, a fraction of 0.75 gives -10 + 20 * 0.75 = 5.
    SetValue(minValue + (maxValue - minValue) * fraction);
}

}  // namespace Engine
