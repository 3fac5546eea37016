#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace Orbvale {

// How the device's sideways tilt becomes steering pressure, and the averaging of the tilt
// indicator.
namespace TiltMapping {

// Tilt, in units of gravity, ignored around level.
inline constexpr float deadZone = 0.1f;
// Tilt that gives full pressure.
inline constexpr float MaxArea = 0.3f;
// 1 / (MaxArea − deadZone): pressure reaches 1 at MaxArea.
inline constexpr float ConvertPressure = 5.0f;

// Pressure −1 … +1 for an x acceleration; 0 within the dead zone (its edge included).
float Pressure(float acceleration);

}  // namespace TiltMapping

// Averages the tilt indicator over five samples taken on one side; a change of side starts
// the collection again.
class TiltSmoothing {
public:
    static constexpr std::int32_t smoothingAmount = 5;

    // Adds the pressure of one step outside the dead zone (its sign is its side); returns the
    // average when this sample completed a set of five.
    std::optional<float> Add(float pressure);

    std::int32_t GetSampleCount() const { return smoothingIndex; }

private:
    std::array<float, smoothingAmount> smoothing{};
    std::int32_t smoothingIndex = 0;
    bool isPositive = false;
};

}  // namespace Orbvale
