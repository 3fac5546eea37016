/*
 * Turns a box's edge lengths and its object's scale into half extents, from which both the Bullet
 * shape and the inner radius come, so the two agree at the same scale. A new size is checked
 * first, then handed to ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/BulletMath.h"

#include <btBulletCollisionCommon.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

namespace {

Vector3 HalfExtents(Vector3 size, Vector3 scale) {
    // Mirrored objects have negative scale parts: size 2 at scale -3 gives a half extent of 3, not
    // -3.
    return 0.5f * size * glm::abs(scale);
}

}  // namespace

std::unique_ptr<btBoxShape> MakeBoxShape(Vector3 halfExtents) {
    auto box = std::make_unique<btBoxShape>(ToBullet(halfExtents));
    // Bullet keeps its margin inside the box; a thin box needs a thinner one.
    box->setMargin(std::min({box->getMargin(), halfExtents.x, halfExtents.y, halfExtents.z}));
    return box;
}

void BoxCollider::SetSize(Vector3 value) {
    // The negated comparison refuses NaN as well.
    for (int i = 0; i < 3; ++i)
        if (!(value[i] > 0.0f) || !std::isfinite(value[i]))
            throw std::invalid_argument(
                fmt::format("a box's size must be above 0 in every part, is [{}, {}, {}]", value.x,
                            value.y, value.z));
    if (size == value) return;
    size = value;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(Vector3 scale) const {
    return MakeBoxShape(HalfExtents(size, scale));
}

float BoxCollider::GetInnerRadius(Vector3 scale) const {
    const Vector3 half = HalfExtents(size, scale);
    // A centred sphere reaches the nearest pair of faces first.
    return std::min({half.x, half.y, half.z});
}

}  // namespace Engine
