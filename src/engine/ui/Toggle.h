#pragma once

#include "engine/ui/Selectable.h"

#include <vector>

namespace Engine {

// An on/off switch; a click flips it. Its handlers run whenever the state changes.
class Toggle : public Selectable {
public:
    static void Register(ComponentRegistry& registry);

    std::vector<MethodCall> onValueChanged;
    Event<bool> ValueChanged;

    bool GetIsOn() const { return isOn; }
    // Runs the handlers when the state changes.
    void SetIsOn(bool value);
    // Sets the state without running the handlers (a screen showing stored settings).
    void SetIsOnWithoutNotify(bool value) { isOn = value; }

protected:
    void OnPointerClick() override { SetIsOn(!isOn); }

private:
    bool isOn = false;
};

}  // namespace Engine
