#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <optional>

namespace Engine {

class ComponentRegistry;
class GameObject;

// An axis-aligned rectangle in canvas units: x to the right, y up, the canvas's lower left
// corner at the origin.
struct Rect {
    Vector2 min{0.0f};
    Vector2 max{0.0f};

    Vector2 GetSize() const { return max - min; }
    // Edges count as inside.
    bool Contains(Vector2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    Rect Intersect(const Rect& other) const;
};

// Where a widget's object sits on its canvas, in proportion to its parent's rectangle, so that
// one layout fits a phone held upright and a desktop window alike. The anchors are fractions of
// the parent's rectangle (equal anchors pin a point, different ones stretch); anchoredPosition
// moves the pivot from the anchors' reference point; sizeDelta is the size beyond the anchors'
// span. The object's local scale (x, y) scales the rectangle about its pivot. An object without
// one covers its parent's rectangle.
class RectTransform : public Component {
public:
    static void Register(ComponentRegistry& registry);

    Vector2 anchorMin{0.5f};
    Vector2 anchorMax{0.5f};
    Vector2 pivot{0.5f};
    Vector2 anchoredPosition{0.0f};
    Vector2 sizeDelta{100.0f};
};

// An object's rectangle in its own units (size, lower left corner at its origin) and how those
// units map to the canvas.
struct Placement {
    Vector2 origin{0.0f};  // canvas position of the lower left corner
    Vector2 scale{1.0f};   // canvas units per own unit
    Vector2 size{0.0f};

    // A negative scale mirrors the rectangle; min stays below max.
    Rect GetRect() const;
};

// The placement of a child inside its parent's placement; an object with a canvas of its own
// is that canvas's whole rectangle.
Placement PlaceInside(const Placement& parent, const GameObject& child);

// The object's rectangle on its canvas; none for an object under no canvas. Rotation plays no
// part in widget layout.
std::optional<Placement> GetCanvasPlacement(const GameObject& object);

}  // namespace Engine
