#pragma once

#include "engine/core/Math.h"

#include <optional>
#include <string_view>

namespace Engine {

class Input;

// Where an emulated tilt comes from on a device without an accelerometer.
enum class TiltSource { Automatic, Stick, Mouse, Keys };

// "stick", "mouse", "keys" or "auto"; empty for anything else.
std::optional<TiltSource> ParseTiltSource(std::string_view name);

// Turns a controller's left stick, the mouse's horizontal position or the arrow and A/D keys
// into the acceleration a tilted phone would report. The full range of each source maps onto
// −MaxTilt … +MaxTilt on x, which covers every steering value from the dead zone to full
// pressure. Keys have no in-between positions, so the tilt they give eases in and out over
// a fraction of a second, as a hand turning a phone does.
class TiltEmulation {
public:
    static constexpr float MaxTilt = 0.3f;
    // Time for the key tilt to settle on a new side (critically damped), in seconds.
    static constexpr float KeySmoothTimeSeconds = 0.12f;

    explicit TiltEmulation(TiltSource source = TiltSource::Automatic) : source(source) {}

    // Advances by one rendered frame and returns the acceleration to report: (x, 0, −1), the
    // reading of a phone lying face up and tilted sideways by x.
    Vector3 Update(const Input& input, float windowWidth, float frameTimeSeconds);

    // The source Automatic resolves to for this input: the stick when a controller is
    // connected, else the mouse while it is over the window, else the keys.
    static TiltSource Resolve(TiltSource requested, const Input& input);

private:
    float EaseKeys(float target, float frameTimeSeconds);

    TiltSource source;
    float keyTilt = 0.0f;
    float keyTiltVelocity = 0.0f;
};

}  // namespace Engine
