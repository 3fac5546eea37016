#include "engine/core/Math.h"

#include <cmath>

namespace Engine {

namespace {

constexpr float ShortestDirectionLength = 1e-5f;
constexpr float EqualVectorsSquaredDistance = 1e-10f;
constexpr float EqualRotationsDot = 1.0f - 1e-6f;

float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // fmod of a tiny negative angle gives 360 after the correction; keep the range half-open.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

Vector3 Normalized(Vector3 v) {
    const float length = glm::length(v);
    return length < ShortestDirectionLength ? ZeroVector : v / length;
}

bool Approximately(Vector3 a, Vector3 b) {
    const Vector3 d = a - b;
    return glm::dot(d, d) < EqualVectorsSquaredDistance;
}

bool Approximately(Quaternion a, Quaternion b) {
    return glm::dot(a, b) > EqualRotationsDot;
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
    return glm::angleAxis(glm::radians(degrees), Normalized(axis));
}

Quaternion Euler(Vector3 degrees) {
    // Applied to a vector right to left: z first, then x, then y.
    return AngleAxis(degrees.y, UpVector) * AngleAxis(degrees.x, RightVector) *
           AngleAxis(degrees.z, ForwardVector);
}

Vector3 EulerAngles(Quaternion q) {
    // R = Ry(y) Rx(x) Rz(z); glm indexes m[column][row]. Its z column is
    // (cos x sin y, -sin x, cos x cos y) and its y row starts (sin z cos x, cos z cos x).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
    const float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sinX) < 0.9999999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: only y - z (or y + z) is defined; put it all in y.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)),
            WrapDegrees(glm::degrees(z))};
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = Normalized(forward);
    if (f == ZeroVector) return IdentityRotation;
    Vector3 right = Normalized(glm::cross(up, f));
    if (right == ZeroVector) {
        // Looking along up: any right works; take the one the identity rotation would give.
        right = Normalized(glm::cross(std::abs(f.y) < 0.9f ? UpVector : ForwardVector, f));
    }
    const Vector3 trueUp = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

Quaternion Nlerp(Quaternion from, Quaternion to, float t) {
    t = glm::clamp(t, 0.0f, 1.0f);
    if (glm::dot(from, to) < 0.0f) to = -to;
    const Quaternion mixed(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t,
                           from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t);
    return glm::normalize(mixed);
}

}  // namespace Engine
