#pragma once

#include "engine/core/Math.h"

#include <optional>
#include <string_view>

namespace Engine {

class Canvas;
class Scene;

// Where a tap on a widget named by its object lands: the middle of the part of the topmost
// shown widget of that name that can be seen, in its canvas's units.
struct TapTarget {
    const Canvas* canvas = nullptr;
    Vector2 position{0.0f};
};

// None when no widget of that name is shown on a canvas with some part of it in view.
std::optional<TapTarget> FindTapTarget(const Scene& scene, std::string_view objectName);

// True when a tap there would reach a widget of that object name, not one lying above it or
// nothing at all (the widget is not interactable).
bool TapReaches(const Scene& scene, const TapTarget& target, std::string_view objectName);

}  // namespace Engine
