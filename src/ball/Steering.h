#pragma once

#include "engine/core/Math.h"

namespace Orbvale {

// The steering rules shared by the played run and its replay, kept free of the engine's objects
// so that both (and the service's verifier) apply exactly the same arithmetic.
namespace Steering {

// Force per unit of pressure.
inline constexpr float playerTurnSpeed = 7.0f;
// Below this alignment of camera and travel the push is mirrored.
inline constexpr float MirrorAlignment = 0.4f;
// Spin above this about any axis is braked, by one radian per second per step.
inline constexpr float BrakeSpinRadiansPerSecond = 10.0f;

// The sideways push for one step: the force's direction (horizontal, not normalized, so a
// steep or resting ball is pushed less or not at all) and the speed it is scaled by.
struct Push {
    Engine::Vector3 direction{0.0f};
    float speed = 0.0f;
};

// +1 while the ball travels away from the camera, −1 across or towards it.
float Sign(Engine::Vector3 cameraForward, Engine::Vector3 movingDirection);

// The push of `xAxisPressure` (−1 … +1) on a ball moving along `movingDirection` (unit or zero)
// seen from a camera looking along `cameraForward`; no push for zero pressure.
Push SidewaysPush(Engine::Vector3 cameraForward, Engine::Vector3 movingDirection,
                  float xAxisPressure);

// One step of the spin brake on one axis.
float GetBrakingAngularVelocity(float current);
// The spin brake on each axis of an angular velocity.
Engine::Vector3 BrakeSpin(Engine::Vector3 angularVelocity);

}  // namespace Steering

}  // namespace Orbvale
