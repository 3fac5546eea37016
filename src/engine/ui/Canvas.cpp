/*
 * Turns the screen's pixel size into one scale factor, from which the canvas size and pointer
 * positions follow. Nothing derived is stored: each call works from the current screen size,
 * reference resolution and match, so a change to one of them needs no refresh step.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/ComponentRegistry.h"

#include <cmath>
#include <stdexcept>

namespace Engine {

void Canvas::Register(ComponentRegistry& registry) {
    registry.Add<Canvas>("Canvas")
        .Field("referenceResolution",
               [](Canvas& canvas, const nlohmann::json& value, FieldContext& context) {
                   Vector2 resolution{0.0f};
                   FieldKind<Vector2>::Read(value, resolution, context);
                   // The negated test refuses NaN as well, and the canvas is assigned only once
                   // both sides pass.
                   if (!(resolution.x > 0.0f && resolution.y > 0.0f))
                       ThrowExpected("a width and height above 0", value);
                   canvas.referenceResolution = resolution;
               })
        .Field("matchWidthOrHeight",
               [](Canvas& canvas, const nlohmann::json& value, FieldContext& context) {
                   float match = 0.0f;
                   FieldKind<float>::Read(value, match, context);
                   if (match < 0.0f || match > 1.0f) ThrowExpected("a value 0..1", value);
                   canvas.matchWidthOrHeight = match;
               })
        .Field("sortOrder", &Canvas::sortOrder);
}

Vector2 Canvas::GetScreenSize() const {
    return screenSize.value_or(referenceResolution);
}

void Canvas::SetScreenSize(Vector2 pixels) {
    if (!(pixels.x > 0.0f && pixels.y > 0.0f) || !std::isfinite(pixels.x) ||
        !std::isfinite(pixels.y))
        throw std::invalid_argument("a screen needs a width and height above 0");
    screenSize = pixels;
}

float Canvas::GetScaleFactor() const {
    // Blend in log space so that a match of 0.5 treats halving and doubling alike.
    const Vector2 ratio = GetScreenSize() / referenceResolution;
    // With ratios 2 and 0.5 and a match of 0.5, the logarithms 1 and -1 cancel to a factor of 1; a
    // plain average would give 1.25.
    return std::exp2(std::log2(ratio.x) * (1.0f - matchWidthOrHeight) +
                     std::log2(ratio.y) * matchWidthOrHeight);
}

Vector2 Canvas::GetSize() const {
    return GetScreenSize() / GetScaleFactor();
}

Vector2 Canvas::ScreenToCanvas(Vector2 pixels) const {
    const float scale = GetScaleFactor();
    // The y axis flips: on a screen 1920 high at scale 2, pixel y 0 becomes 960 and pixel y 1920
    // becomes 0.
    return {pixels.x / scale, (GetScreenSize().y - pixels.y) / scale};
}

}  // namespace Engine
