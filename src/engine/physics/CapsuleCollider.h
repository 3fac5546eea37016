#pragma once

#include "engine/physics/Collider.h"

#include <cstdint>

namespace Engine {

enum class CapsuleDirection : std::int32_t { X = 0, Y = 1, Z = 2 };

// A capsule around the collider's centre along one of its object's axes: a cylinder with a
// half-sphere at each end. The height counts the ends; below twice the radius it is a sphere.
class CapsuleCollider final : public Collider {
public:
    float GetRadius() const { return radius; }
    // Above 0 (std::invalid_argument otherwise).
    void SetRadius(float value);
    float GetHeight() const { return height; }
    // 0 or more.
    void SetHeight(float value);
    CapsuleDirection GetDirection() const { return direction; }
    void SetDirection(CapsuleDirection value);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;
    float GetInnerRadius(Vector3 scale) const override;

private:
    float radius = 0.5f;
    float height = 2.0f;
    CapsuleDirection direction = CapsuleDirection::Y;
};

}  // namespace Engine
