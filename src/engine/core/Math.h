#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Vectors, rotations and colours of the engine, with the conventions game formulas assume:
// +x right, +y up, +z forward (left-handed); forward = rotation * (0, 0, 1); Euler angles in
// degrees applied z, then x, then y.
namespace Engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Quaternion = glm::quat;
// Red, green, blue and alpha, each 0..1.
using Color = glm::vec4;

inline constexpr Vector3 ZeroVector{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 RightVector{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 UpVector{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 ForwardVector{0.0f, 0.0f, 1.0f};
inline constexpr Quaternion IdentityRotation{1.0f, 0.0f, 0.0f, 0.0f};

// The unit vector along v; vectors shorter than 1e-5 carry no direction and give zero.
Vector3 Normalized(Vector3 v);

// Vectors are equal when their squared distance is below 1e-10.
bool Approximately(Vector3 a, Vector3 b);

// Rotations are equal when their dot product exceeds 1 - 1e-6.
bool Approximately(Quaternion a, Quaternion b);

// The rotation that turns by degrees.z about z, then degrees.x about x, then degrees.y about y.
Quaternion Euler(Vector3 degrees);

// The Euler angles of a rotation (inverse of Euler), each in [0, 360).
Vector3 EulerAngles(Quaternion rotation);

Quaternion AngleAxis(float degrees, Vector3 axis);

// The rotation that maps +z to forward and keeps +y as close to up as possible; identity for a
// zero forward.
Quaternion LookRotation(Vector3 forward, Vector3 up = UpVector);

// Rotation easing: normalized linear interpolation along the shorter arc, t clamped to 0..1.
Quaternion Nlerp(Quaternion from, Quaternion to, float t);

}  // namespace Engine
