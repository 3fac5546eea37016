#pragma once

#include "engine/ui/RectTransform.h"

#include <functional>

namespace Engine {

class Scene;
class Widget;

struct WidgetVisit {
    Widget& widget;
    Rect rect;
    // Where the widget can be seen: its canvas, cut down by every scroll view it lies in.
    Rect clip;
};

// Every shown widget of the scene in drawing order, the one place that order is defined for the
// renderer and for pointer input alike: canvases by sort order (equal orders in creation order),
// each canvas's tree depth-first with parents before their children and siblings in order, the
// widgets of one object in the order they were added. Later widgets lie above earlier ones.
void ForEachShownWidget(const Scene& scene, const std::function<void(const WidgetVisit&)>& visit);

}  // namespace Engine
