/*
 * Gives sliders and scroll bars one shared set of direction names and one way to measure a pointer
 * along their track.
 */
#include "engine/ui/SlideDirection.h"

#include <algorithm>

namespace Engine {

const EnumNames<SlideDirection>& SlideDirectionNames() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const EnumNames<SlideDirection> names{{"LeftToRight", SlideDirection::LeftToRight},
                                                 {"RightToLeft", SlideDirection::RightToLeft},
                                                 {"BottomToTop", SlideDirection::BottomToTop},
                                                 {"TopToBottom", SlideDirection::TopToBottom}};
    return names;
}

float FractionAlong(const Rect& rect, Vector2 point, SlideDirection direction) {
    const bool horizontal =
        direction == SlideDirection::LeftToRight || direction == SlideDirection::RightToLeft;
    const int axis = horizontal ? 0 : 1;
    const float length = rect.max[axis] - rect.min[axis];
    // A track without length would divide by 0; it gives 0 for reversed directions too.
    if (length <= 0.0f) return 0.0f;
    // Clamped because a drag may continue outside the rectangle. On a track from 100 to 300, a
    // point at 150 gives 0.25, or 0.75 from right to left.
    const float fraction = std::clamp((point[axis] - rect.min[axis]) / length, 0.0f, 1.0f);
    const bool reversed =
        direction == SlideDirection::RightToLeft || direction == SlideDirection::TopToBottom;
    return reversed ? 1.0f - fraction : fraction;
}

}  // namespace Engine
