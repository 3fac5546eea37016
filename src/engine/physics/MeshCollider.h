#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

// The triangles of the MeshFilter on the same object (generated track geometry), as static
// geometry or as the whole shape of a kinematic body. Never a trigger. The mesh is taken when
// the collider joins physics.
class MeshCollider final : public Collider {
protected:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;
    float GetInnerRadius(Vector3 scale) const override;
    bool IsTriangleMesh() const override { return true; }
};

}  // namespace Engine
