/*
 * Works out where objects lie on their canvas by composing placements from the canvas downwards.
 * GetCanvasPlacement climbs the parents to the nearest canvas, then applies PlaceInside for each
 * object on the way back. Results are not cached, so each call sees the current layout and pays
 * for the whole climb.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Engine {

Rect Rect::Intersect(const Rect& other) const {
    Rect overlap{glm::max(min, other.min), glm::min(max, other.max)};
    // Rectangles that do not meet give an empty one instead of an inverted one: 0..10 and 20..30
    // yield min 20 and max 10, and max is raised to 20.
    overlap.max = glm::max(overlap.min, overlap.max);
    return overlap;
}

void RectTransform::Register(ComponentRegistry& registry) {
    registry.Add<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

Rect Placement::GetRect() const {
    // With origin 100, scale -1 and size 40 the opposite corner is 60, so the rectangle spans
    // 60..100.
    const Vector2 opposite = origin + scale * size;
    return {glm::min(origin, opposite), glm::max(origin, opposite)};
}

Placement PlaceInside(const Placement& parent, const GameObject& child) {
    if (const auto* canvas = child.GetComponent<Canvas>()) return canvas->GetPlacement();
    const auto* layout = child.GetComponent<RectTransform>();
    // Without a layout the parent's placement is passed on whole, and the object's local scale has
    // no effect.
    if (!layout) return parent;
    // Anchors and offsets are in the parent's own units, measured from its lower left corner.
    const Vector2 anchorLow = layout->anchorMin * parent.size;
    const Vector2 anchorHigh = layout->anchorMax * parent.size;
    // Equal anchors span nothing, so sizeDelta is then the whole size; with anchors 0 and 1 a
    // sizeDelta of -20 leaves the parent's size less 20.
    const Vector2 size = anchorHigh - anchorLow + layout->sizeDelta;
    const Vector2 pivotInParent =
        anchorLow + (anchorHigh - anchorLow) * layout->pivot + layout->anchoredPosition;
    const Vector3 localScale = child.GetTransform().GetLocalScale();
    const Vector2 scale = parent.scale * Vector2(localScale.x, localScale.y);
    const Vector2 pivotOnCanvas = parent.origin + parent.scale * pivotInParent;
    // Steps back from the pivot by its scaled share of the size, so the pivot stays put under
    // scaling: pivot 0.5 at 500 with size 100 starts at 450 for scale 1 and at 400 for scale 2.
    return {pivotOnCanvas - scale * layout->pivot * size, scale, size};
}

std::optional<Placement> GetCanvasPlacement(const GameObject& object) {
    if (const auto* canvas = object.GetComponent<Canvas>()) return canvas->GetPlacement();
    const Transform* parent = object.GetTransform().GetParent();
    if (!parent) return std::nullopt;
    const auto parentPlacement = GetCanvasPlacement(parent->GetGameObject());
    if (!parentPlacement) return std::nullopt;
    return PlaceInside(*parentPlacement, object);
}

}  // namespace Engine
