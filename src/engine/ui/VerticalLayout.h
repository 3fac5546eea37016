#pragma once

#include "engine/core/Component.h"

namespace Engine {

class ComponentRegistry;

// Stacks the active children of its object from the top down, each as tall as its own
// RectTransform says and as wide as the object less the padding, and makes the object just tall
// enough to hold them (its own anchors level in y, as a scroll view keeps its content): the
// rows of a list that code fills from a template.
class VerticalLayout : public Component {
public:
    static void Register(ComponentRegistry& registry);

    float spacing = 0.0f;
    float padding = 0.0f;

    void Rebuild();
    void LateUpdate() override { Rebuild(); }
};

}  // namespace Engine
