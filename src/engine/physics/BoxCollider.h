#pragma once

#include "engine/physics/Collider.h"

class btBoxShape;

namespace Engine {

// A Bullet box of exactly these half extents, however thin.
std::unique_ptr<btBoxShape> MakeBoxShape(Vector3 halfExtents);

// A box around the collider's centre, aligned with its object.
class BoxCollider final : public Collider {
public:
    Vector3 GetSize() const { return size; }
    // Every part above 0 (std::invalid_argument otherwise).
    void SetSize(Vector3 value);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;
    float GetInnerRadius(Vector3 scale) const override;

private:
    Vector3 size{1.0f};
};

}  // namespace Engine
