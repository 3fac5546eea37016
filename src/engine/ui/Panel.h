#pragma once

#include "engine/ui/Widget.h"

namespace Engine {

// A group of widgets shown or hidden together: while hidden, nothing under it is drawn or takes
// input, yet its objects stay active and their components keep running. It takes no pointer
// hits unless raycastTarget is set, which makes it cover what lies below (a modal screen).
class Panel : public Widget {
public:
    static void Register(ComponentRegistry& registry);

    Panel() : Widget(false) {}

    bool visible = true;
};

}  // namespace Engine
