#pragma once

#include "ball/InGameControls.h"

namespace Engine {
class ComponentRegistry;
}

namespace Orbvale {

// Steering with on-screen left, right and brake buttons. Right wins over left.
class OnScreenControls : public InGameControls {
public:
    static void Register(Engine::ComponentRegistry& registry);

    ControlType TypeOfControl() const override { return ControlType::OnScreen; }

    // Bound to the buttons' press and release.
    void PressLeftDown() { leftPressed = true; }
    void PressLeftUp() { leftPressed = false; }
    void PressRightDown() { rightPressed = true; }
    void PressRightUp() { rightPressed = false; }
    void PressBrakeDown() { brakeOn = true; }
    void PressBrakeUp() { brakeOn = false; }

protected:
    void SetInput() override;

private:
    bool leftPressed = false;
    bool rightPressed = false;
    bool brakeOn = false;
};

}  // namespace Orbvale
