/*
 * Registers the toggle's scene fields and stores a changed state before notifying, so a handler
 * that reads GetIsOn sees the new value.
 */
#include "engine/ui/Toggle.h"

namespace Engine {

void Toggle::Register(ComponentRegistry& registry) {
    auto type = registry.Add<Toggle>("Toggle");
    AddSelectableFields(type)
        .Field("isOn", &Toggle::isOn)
        .Field("onValueChanged", &Toggle::onValueChanged);
}

void Toggle::SetIsOn(bool value) {
    if (value == isOn) return;
    isOn = value;
    Notify("onValueChanged", onValueChanged, ValueChanged, isOn);
}

}  // namespace Engine
