#pragma once

#include "engine/core/FieldKind.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

#include <cstdint>

namespace Engine {

// Which way the value of a slider or scroll bar grows across its rectangle.
enum class SlideDirection : std::int32_t {
    LeftToRight = 0,
    RightToLeft = 1,
    BottomToTop = 2,
    TopToBottom = 3,
};

const EnumNames<SlideDirection>& SlideDirectionNames();

// How far along the rectangle a point lies in that direction, 0..1.
float FractionAlong(const Rect& rect, Vector2 point, SlideDirection direction);

}  // namespace Engine
