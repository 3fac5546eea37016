#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Widget.h"

#include <cstdint>
#include <string>

namespace Engine {

enum class TextAlignment : std::int32_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// A text label, UTF-8, "\n" breaking lines. Labels take no pointer hits unless raycastTarget is
// set, so a label over a button leaves the click to the button.
class Text : public Widget {
public:
    static void Register(ComponentRegistry& registry);

    Text() : Widget(false) {}

    std::string text;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    // In canvas units.
    int fontSize = 32;
    TextAlignment alignment = TextAlignment::UpperLeft;
    // A thin outline round each glyph, so that a label over the moving scene stays readable
    // on light and dark backgrounds alike; none while its alpha is 0.
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace Engine
