/*
 * Defines which widgets are shown and in what order, by recursion from each outermost canvas.
 * Placement and clip are handed down from parent to child, so each visit receives a finished
 * rectangle and the area in which it can be seen.
 */
#include "engine/ui/WidgetTree.h"

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <vector>

namespace Engine {

namespace {

// Starts at the parent, so a canvas does not count as lying under itself. Nested canvases are
// reached through the outer one's tree; treating them as roots would visit their widgets twice.
bool HasCanvasAbove(const Canvas& canvas) {
    for (const Transform* at = canvas.GetTransform().GetParent(); at; at = at->GetParent())
        if (at->GetGameObject().GetComponent<Canvas>()) return true;
    return false;
}

void Visit(const GameObject& object, const Placement& placement, Rect clip,
           const std::function<void(const WidgetVisit&)>& visit) {
    if (!object.IsActiveInHierarchy()) return;
    if (const auto* canvas = object.GetComponent<Canvas>(); canvas && !canvas->IsActiveAndEnabled())
        return;
    if (const auto* panel = object.GetComponent<Panel>(); panel && !panel->visible) return;
    const Rect rect = placement.GetRect();
    for (Widget* widget : object.GetComponents<Widget>())
        if (widget->IsActiveAndEnabled()) visit({*widget, rect, clip});
    // Narrowed after the object's own widgets are visited, so a view's background is not cut by
    // its own rectangle, only its children are. The clip is a copy, so siblings of the view are
    // unaffected.
    if (const auto* view = object.GetComponent<ScrollView>(); view && view->IsActiveAndEnabled())
        clip = clip.Intersect(rect);
    const Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.GetChildCount(); ++i) {
        const GameObject& child = transform.GetChild(i).GetGameObject();
        Visit(child, PlaceInside(placement, child), clip, visit);
    }
}

}  // namespace

void ForEachShownWidget(const Scene& scene, const std::function<void(const WidgetVisit&)>& visit) {
    std::vector<const Canvas*> roots;
    for (const Canvas* canvas : scene.FindObjectsOfType<Canvas>())
        if (canvas->IsActiveAndEnabled() && !HasCanvasAbove(*canvas)) roots.push_back(canvas);
    // Only outermost canvases are sorted; a nested canvas keeps its place in the tree whatever its
    // sortOrder. The sort must be stable to keep equal orders as they were found.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (const Canvas* canvas : roots) {
        const Placement whole = canvas->GetPlacement();
        Visit(canvas->GetGameObject(), whole, whole.GetRect(), visit);
    }
}

}  // namespace Engine
