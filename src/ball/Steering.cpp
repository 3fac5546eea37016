/*
 * Computes from its arguments alone and stores nothing. SidewaysPush takes its mirroring from
 * Sign, and BrakeSpin applies the one-axis brake to each component.
 */
#include "ball/Steering.h"

namespace Orbvale::Steering {

float Sign(Engine::Vector3 cameraForward, Engine::Vector3 movingDirection) {
    return glm::dot(cameraForward, movingDirection) >= MirrorAlignment ? 1.0f : -1.0f;
}

Push SidewaysPush(Engine::Vector3 cameraForward, Engine::Vector3 movingDirection,
                  float xAxisPressure) {
    const float sign = Sign(cameraForward, movingDirection);
    const Engine::Vector3& dir = movingDirection;
    // Speed stays positive and the side goes into the direction. Moving along (0, 0, 1) with the
    // camera looking the same way, pressure 0.5 gives (1, 0, 0) at 3.5, and -0.5 gives (-1, 0, 0)
    // at 3.5.
    if (xAxisPressure > 0.0f)
        return {Engine::Vector3(dir.z, 0.0f, -dir.x) * sign, xAxisPressure * playerTurnSpeed};
    if (xAxisPressure < 0.0f)
        return {Engine::Vector3(-dir.z, 0.0f, dir.x) * sign, xAxisPressure * -playerTurnSpeed};
    return {};
}

float GetBrakingAngularVelocity(float current) {
    // Braking ends inside the threshold, not at zero: 10.5 becomes 9.5 and then stays.
    if (current < -BrakeSpinRadiansPerSecond) return current + 1.0f;
    if (current > BrakeSpinRadiansPerSecond) return current - 1.0f;
    return current;
}

Engine::Vector3 BrakeSpin(Engine::Vector3 angularVelocity) {
    return {GetBrakingAngularVelocity(angularVelocity.x),
            GetBrakingAngularVelocity(angularVelocity.y),
            GetBrakingAngularVelocity(angularVelocity.z)};
}

}  // namespace Orbvale::Steering
