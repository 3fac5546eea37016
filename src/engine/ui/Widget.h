#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

// Something drawn on a canvas. A widget is shown while it is active and enabled, lies under an
// enabled canvas and no hidden panel holds it; only shown widgets are drawn and take input.
class Widget : public Component {
public:
    // Takes pointer hits, and so covers what lies below it.
    bool raycastTarget;

    bool IsShown() const;
    // Its rectangle on the canvas; empty under no canvas.
    Rect GetCanvasRect() const;

protected:
    explicit Widget(bool raycastTarget = true) : raycastTarget(raycastTarget) {}

    // The fields every widget has, for the Register functions of the widget types.
    template <class T>
    static ComponentTypeBuilder<T>& AddWidgetFields(ComponentTypeBuilder<T>& type) {
        return type.Field("raycastTarget", &Widget::raycastTarget);
    }
};

}  // namespace Engine
