/*
 * Eases a value toward a goal with a damped spring step; the vector form runs the scalar one on
 * each axis separately.
 */
#include "camera/SmoothDamp.h"

#include <algorithm>

namespace Orbvale {

namespace {
// Keeps omega finite when smoothTime is zero or negative.
constexpr float MinSmoothTime = 0.0001f;
}

float SmoothDamp(float current, float goal, float& velocity, float smoothTime, float deltaTime) {
    const float omega = 2.0f / std::max(MinSmoothTime, smoothTime);
    const float x = omega * deltaTime;
    // A cheap approximation of exp(-x). With smoothTime 0.4 and deltaTime 0.02, x is 0.1 and k
    // about 0.905, so a gap of 1 at rest shrinks to about 0.995.
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - goal;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * k;
    float result = goal + (change + temp) * k;
    // Never past the goal: a step that would cross it lands on it and stops.
    if ((goal - current > 0.0f) == (result > goal)) {
        result = goal;
        velocity = 0.0f;
    }
    return result;
}

Engine::Vector3 SmoothDamp(Engine::Vector3 current, Engine::Vector3 goal, Engine::Vector3& velocity,
                           float smoothTime, float deltaTime) {
    return {SmoothDamp(current.x, goal.x, velocity.x, smoothTime, deltaTime),
            SmoothDamp(current.y, goal.y, velocity.y, smoothTime, deltaTime),
            SmoothDamp(current.z, goal.z, velocity.z, smoothTime, deltaTime)};
}

}  // namespace Orbvale
