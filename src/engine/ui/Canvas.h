#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

#include <optional>

namespace Engine {

class ComponentRegistry;

// The root of a tree of widgets. Its layout is designed at a reference resolution; on a screen
// of another shape the canvas keeps the reference width (match 0), the reference height
// (match 1) or a blend between them, and the other side follows the screen's aspect. Widget
// rectangles and pointer positions are in canvas units; canvases with a higher sort order are
// drawn above and take clicks first.
class Canvas : public Component {
public:
    static void Register(ComponentRegistry& registry);

    Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;
    int sortOrder = 0;

    // The screen in pixels; the reference resolution until a window reports its size.
    Vector2 GetScreenSize() const;
    // std::invalid_argument unless both sides are above 0.
    void SetScreenSize(Vector2 pixels);
    // Pixels per canvas unit.
    float GetScaleFactor() const;
    // The canvas in canvas units.
    Vector2 GetSize() const;
    // A pixel position with the origin at the screen's upper left corner (as windows report
    // pointers) in canvas units.
    Vector2 ScreenToCanvas(Vector2 pixels) const;
    // The whole canvas as the placement its widgets are laid out in.
    Placement GetPlacement() const { return {Vector2(0.0f), Vector2(1.0f), GetSize()}; }

private:
    std::optional<Vector2> screenSize;
};

}  // namespace Engine
