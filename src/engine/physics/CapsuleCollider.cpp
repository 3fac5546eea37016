/*
 * Checks and stores a capsule's dimensions and makes the Bullet capsule for its direction. The
 * stored height includes the round ends while Bullet wants only the straight part, so CreateShape
 * converts it, using the radius that GetInnerRadius gives for the same scale.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

void CapsuleCollider::SetRadius(float value) {
    // NaN fails every comparison, so the negated form refuses it too.
    if (!(value > 0.0f) || !std::isfinite(value))
        throw std::invalid_argument(
            fmt::format("a capsule's radius must be above 0, is {}", value));
    if (radius == value) return;
    radius = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    if (!(value >= 0.0f) || !std::isfinite(value))
        throw std::invalid_argument(
            fmt::format("a capsule's height must be 0 or more, is {}", value));
    if (height == value) return;
    height = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection value) {
    if (direction == value) return;
    direction = value;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(Vector3 scale) const {
    // The enum's values double as vector indices.
    const int axis = static_cast<int>(direction);
    const float scaledRadius = GetInnerRadius(scale);
    // Radius 0.5 and height 2 at scale 1 leave a cylinder of 1; height 0.5 would give -0.5 and is
    // raised to 0, a sphere.
    const float cylinder = std::max(0.0f, height * std::abs(scale[axis]) - 2.0f * scaledRadius);
    switch (direction) {
        case CapsuleDirection::X:
            return std::make_unique<btCapsuleShapeX>(scaledRadius, cylinder);
        case CapsuleDirection::Y:
            return std::make_unique<btCapsuleShape>(scaledRadius, cylinder);
        case CapsuleDirection::Z:
            return std::make_unique<btCapsuleShapeZ>(scaledRadius, cylinder);
    }
    throw std::invalid_argument("not a capsule direction");
}

float CapsuleCollider::GetInnerRadius(Vector3 scale) const {
    const int axis = static_cast<int>(direction);
    const Vector3 size = glm::abs(scale);
    // Only the two axes across the capsule widen it, and the larger one counts: along Y at scale
    // (1, 3, 2), radius 0.5 becomes 1.
    return radius * std::max(size[(axis + 1) % 3], size[(axis + 2) % 3]);
}

}  // namespace Engine
