#include "ball/TiltMapping.h"

#include <algorithm>
#include <cmath>

namespace Orbvale {

float TiltMapping::Pressure(float acceleration) {
    if (!(std::fabs(acceleration) > deadZone)) return 0.0f;
    // In floats (0.3 − 0.1) × 5 comes out a hair above 1, which the input refuses as a steering
    // value: full tilt would steer nothing at all.
    if (acceleration < 0.0f)
        return std::max((std::clamp(acceleration, -MaxArea, 0.0f) + deadZone) * ConvertPressure,
                        -1.0f);
    return std::min((std::clamp(acceleration, 0.0f, MaxArea) - deadZone) * ConvertPressure, 1.0f);
}

std::optional<float> TiltSmoothing::Add(float pressure) {
    const bool positive = pressure > 0.0f;
    if (positive != isPositive) {
        smoothing = {};
        smoothingIndex = 0;
        isPositive = positive;
    }
    smoothing[static_cast<std::size_t>(smoothingIndex++)] = pressure;
    if (smoothingIndex < smoothingAmount) return std::nullopt;

    float sum = 0.0f;
    for (float sample : smoothing) sum += sample;
    smoothing = {};
    smoothingIndex = 0;
    return sum / static_cast<float>(smoothingAmount);
}

}  // namespace Orbvale
