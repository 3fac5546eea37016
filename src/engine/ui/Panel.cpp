/*
 * Lets scene files declare panels and set their visibility beside the common widget fields.
 */
#include "engine/ui/Panel.h"

namespace Engine {

void Panel::Register(ComponentRegistry& registry) {
    auto type = registry.Add<Panel>("Panel");
    AddWidgetFields(type).Field("visible", &Panel::visible);
}

}  // namespace Engine
