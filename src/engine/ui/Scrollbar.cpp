/*
 * Holds a scroll bar's value and handle size as fractions and turns pointer positions into values.
 * Dragging goes through SetValue, so it clamps and notifies just as code does;
 * SetValueWithoutNotify lets an owner align the bar without setting off its handlers.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace Engine {

namespace {

float Clamped01(float candidate, const char* what) {
    // Infinities are refused along with NaN; only finite values outside the range are clamped.
    if (!std::isfinite(candidate))
        throw std::invalid_argument(std::string("scroll bar ") + what + " is not a number");
    return std::clamp(candidate, 0.0f, 1.0f);
}

void ReadFraction(float& out, const nlohmann::json& value, FieldContext& context) {
    FieldKind<float>::Read(value, out, context);
    // Scene values outside the range are errors, unlike those set from code.
    if (out < 0.0f || out > 1.0f) ThrowExpected("a value 0..1", value);
}

}  // namespace

void Scrollbar::Register(ComponentRegistry& registry) {
    auto type = registry.Add<Scrollbar>("Scrollbar");
    AddSelectableFields(type)
        .Field("value", [](Scrollbar& bar, const nlohmann::json& value,
                           FieldContext& context) { ReadFraction(bar.value, value, context); })
        .Field("size", [](Scrollbar& bar, const nlohmann::json& value,
                          FieldContext& context) { ReadFraction(bar.size, value, context); })
        .Field("direction", &Scrollbar::direction, SlideDirectionNames())
        .Field("onValueChanged", &Scrollbar::onValueChanged);
}

void Scrollbar::SetValue(float newValue) {
    const float clamped = Clamped01(newValue, "value");
    // Compared after clamping, so pushing further past an end raises no more events.
    if (clamped == value) return;
    value = clamped;
    Notify("onValueChanged", onValueChanged, ValueChanged, value);
}

void Scrollbar::SetValueWithoutNotify(float newValue) {
    value = Clamped01(newValue, "value");
}

void Scrollbar::SetSize(float newSize) {
    size = Clamped01(newSize, "size");
}

void Scrollbar::OnPointerDrag(Vector2 position) {
    // A handle that fills the track has nowhere to go.
    if (size >= 1.0f) return;
    const float along = FractionAlong(GetCanvasRect(), position, direction);
    // The handle's centre can only travel from size / 2 to 1 - size / 2. With size 0.2, a pointer
    // at 0.1 gives 0, at 0.5 gives 0.5 and at 0.9 gives 1; nearer the ends the result leaves 0..1
    // and SetValue clamps it.
    SetValue((along - size / 2.0f) / (1.0f - size));
}

}  // namespace Engine
