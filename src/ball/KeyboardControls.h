#pragma once

#include "ball/InGameControls.h"

namespace Engine {
class ComponentRegistry;
}

namespace Orbvale {

// Steering with the arrow keys; space, right control or keypad 0 brakes. Right wins over left.
class KeyboardControls : public InGameControls {
public:
    static void Register(Engine::ComponentRegistry& registry);

    ControlType TypeOfControl() const override { return ControlType::Keyboard; }

protected:
    void SetInput() override;
};

}  // namespace Orbvale
