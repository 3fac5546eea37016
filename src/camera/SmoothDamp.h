#pragma once

#include "engine/core/Math.h"

namespace Orbvale {

// The critically damped ease the camera rig moves with: it approaches the goal without
// overshooting, carrying its rate of change from call to call in `velocity`.
float SmoothDamp(float current, float goal, float& velocity, float smoothTime, float deltaTime);
Engine::Vector3 SmoothDamp(Engine::Vector3 current, Engine::Vector3 goal, Engine::Vector3& velocity,
                           float smoothTime, float deltaTime);

}  // namespace Orbvale
