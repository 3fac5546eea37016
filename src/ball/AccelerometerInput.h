#pragma once

#include "ball/InGameControls.h"
#include "ball/TiltMapping.h"

namespace Engine {
class ComponentRegistry;
class Slider;
}  // namespace Engine

namespace Orbvale {

// Steering by tilting the device: its sideways acceleration becomes pressure, an on-screen
// button brakes, and an indicator shows the averaged tilt.
class AccelerometerInput : public InGameControls {
public:
    // The tilt indicator, 0 … 1 with 0.5 level; optional.
    Engine::Slider* slider = nullptr;

    static void Register(Engine::ComponentRegistry& registry);

    ControlType TypeOfControl() const override { return ControlType::Accelerometer; }

    // Bound to the brake button's press and release.
    void PressBrakeDown() { brakeOn = true; }
    void PressBrakeUp() { brakeOn = false; }

protected:
    void SetInput() override;

private:
    void ShowIndicator(float value);

    bool brakeOn = false;
    TiltSmoothing smoothing;
};

}  // namespace Orbvale
