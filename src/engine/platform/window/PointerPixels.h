#pragma once

#include <glm/glm.hpp>

namespace Engine {

// A pointer position in the window's units turned into drawable pixels, which differ on
// high-density screens.
inline glm::vec2 PointerPixels(int x, int y, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    if (windowSize.x <= 0 || windowSize.y <= 0) return {x, y};
    return glm::vec2(x, y) * glm::vec2(drawableSize) / glm::vec2(windowSize);
}

}  // namespace Engine
