/*
 * Makes a phone-like acceleration out of a stick, the mouse or keys. Update advances the key
 * spring, picks one source, brings its reading to −1 … +1 and scales that to the tilt range. The
 * spring's position and speed carry over between calls, so Update is meant to run once per frame.
 */
#include "engine/platform/input/TiltEmulation.h"

#include "engine/platform/input/Input.h"

#include <algorithm>
#include <cmath>

namespace Engine {

std::optional<TiltSource> ParseTiltSource(std::string_view name) {
    if (name == "auto") return TiltSource::Automatic;
    if (name == "stick") return TiltSource::Stick;
    if (name == "mouse") return TiltSource::Mouse;
    if (name == "keys") return TiltSource::Keys;
    return std::nullopt;
}

TiltSource TiltEmulation::Resolve(TiltSource requested, const Input& input) {
    if (requested != TiltSource::Automatic) return requested;
    if (input.HasController()) return TiltSource::Stick;
    if (input.HasMouseFocus()) return TiltSource::Mouse;
    return TiltSource::Keys;
}

Vector3 TiltEmulation::Update(const Input& input, float windowWidth, float frameTimeSeconds) {
    const bool right = input.GetKey(KeyCode::RightArrow) || input.GetKey(KeyCode::D);
    const bool left = input.GetKey(KeyCode::LeftArrow) || input.GetKey(KeyCode::A);
    // With both directions held, right wins.
    const float keyTarget = right ? 1.0f : (left ? -1.0f : 0.0f);
    // The key tilt keeps easing while another source is in use, so switching back is smooth.
    const float eased = EaseKeys(keyTarget, frameTimeSeconds);

    float unit = 0.0f;  // −1 … +1 over the source's full range
    switch (Resolve(source, input)) {
        case TiltSource::Stick:
            unit = input.GetAxis(ControllerAxis::LeftX);
            break;
        case TiltSource::Mouse:
            // At x = 960 in a width of 1280 this is 0.5, a tilt of 0.15. Both values must be in
            // the same pixels.
            if (windowWidth > 0.0f) unit = input.GetMousePosition().x / windowWidth * 2.0f - 1.0f;
            break;
        case TiltSource::Keys:
        case TiltSource::Automatic:
            unit = eased;
            break;
    }
    // Clamp would let a NaN through, so it is replaced by no tilt first.
    if (!std::isfinite(unit)) unit = 0.0f;
    return {std::clamp(unit, -1.0f, 1.0f) * MaxTilt, 0.0f, -1.0f};
}

float TiltEmulation::EaseKeys(float target, float frameTimeSeconds) {
    // Written as a negation so that NaN stops here as well as zero and negative times.
    if (!(frameTimeSeconds > 0.0f)) return keyTilt;
    // A critically damped spring: starts without a jolt, arrives without overshoot.
    const float omega = 2.0f / KeySmoothTimeSeconds;
    const float x = omega * frameTimeSeconds;
    // Approximates e^−x. At 1/60 s, x is about 0.278 and decay about 0.758, so a key pressed from
    // rest moves the tilt to about 0.03 in the first step.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float offset = keyTilt - target;
    const float temp = (keyTiltVelocity + omega * offset) * frameTimeSeconds;
    keyTiltVelocity = (keyTiltVelocity - omega * temp) * decay;
    keyTilt = target + (offset + temp) * decay;
    // Ends the spring's endless tail, so the tilt comes to rest exactly on its target.
    if (std::abs(keyTilt - target) < 1e-4f && std::abs(keyTiltVelocity) < 1e-3f) {
        keyTilt = target;
        keyTiltVelocity = 0.0f;
    }
    return keyTilt;
}

}  // namespace Engine
