/*
 * Turns sideways device acceleration into steering pressure on each SetInput call and passes it on
 * with the brake flag that the button methods set. The slider follows a separate, averaged value,
 * so smoothing the display adds no lag to the steering.
 */
#include "ball/AccelerometerInput.h"

#include "ball/LocalPlayerInput.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/platform/input/Input.h"
#include "engine/ui/Slider.h"

#include <cmath>

namespace Orbvale {

namespace {
constexpr float IndicatorLevel = 0.5f;
}

void AccelerometerInput::Register(Engine::ComponentRegistry& registry) {
    registry.Add<AccelerometerInput>("AccelerometerInput")
        .Field("slider", &AccelerometerInput::slider)
        .Method("PressBrakeDown", &AccelerometerInput::PressBrakeDown)
        .Method("PressBrakeUp", &AccelerometerInput::PressBrakeUp);
}

void AccelerometerInput::SetInput() {
    const float acceleration = Engine::Input::Of(GetRuntime()).GetAcceleration().x;
    const float pressure = TiltMapping::Pressure(acceleration);
    if (std::fabs(acceleration) > TiltMapping::deadZone) {
        // Pressure is centred on 0 and the slider on 0.5, so an average of 0.4 shows as 0.7;
        // without an average the slider stays put.
        if (const auto average = smoothing.Add(pressure))
            ShowIndicator(*average * 0.5f + IndicatorLevel);
    } else {
        ShowIndicator(IndicatorLevel);
    }
    // The steering takes this step's tilt; only the indicator is averaged.
    input->SetControls(pressure, brakeOn);
}

void AccelerometerInput::ShowIndicator(float value) {
    if (slider) slider->SetValueWithoutNotify(value);
}

}  // namespace Orbvale
