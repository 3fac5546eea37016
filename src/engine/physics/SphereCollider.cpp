/*
 * Sizes a Bullet sphere as the set radius times the largest absolute scale component, so uneven
 * scaling keeps it round: radius 0.5 at scale (1, -3, 2) gives 1.5.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

namespace {

float LargestScale(Vector3 scale) {
    const Vector3 size = glm::abs(scale);
    return std::max({size.x, size.y, size.z});
}

}  // namespace

void SphereCollider::SetRadius(float value) {
    // The negated comparison also refuses NaN, for which value > 0 is false.
    if (!(value > 0.0f) || !std::isfinite(value))
        throw std::invalid_argument(fmt::format("a sphere's radius must be above 0, is {}", value));
    if (radius == value) return;
    radius = value;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(Vector3 scale) const {
    return std::make_unique<btSphereShape>(GetInnerRadius(scale));
}

float SphereCollider::GetInnerRadius(Vector3 scale) const {
    return radius * LargestScale(scale);
}

}  // namespace Engine
