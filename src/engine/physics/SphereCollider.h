#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

// A sphere around the collider's centre; the object's largest scale sets its radius.
class SphereCollider final : public Collider {
public:
    float GetRadius() const { return radius; }
    // Above 0 (std::invalid_argument otherwise).
    void SetRadius(float value);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;
    float GetInnerRadius(Vector3 scale) const override;

private:
    float radius = 0.5f;
};

}  // namespace Engine
