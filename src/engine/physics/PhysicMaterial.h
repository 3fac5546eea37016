#pragma once

#include "engine/core/FieldKind.h"

#include <nlohmann/json.hpp>

namespace Engine {

// Surface properties of a collider. Where two colliders touch, Bullet multiplies their
// frictions and their bouncinesses: a bouncy ball bounces only off a surface that is bouncy too.
struct PhysicMaterial {
    float friction = 0.5f;    // 0 or more
    float bounciness = 0.0f;  // 0 (no bounce) .. 1 (keeps its speed)

    bool operator==(const PhysicMaterial&) const = default;
};

// {"friction": F, "bounciness": B}; either may be left out.
template <>
struct FieldKind<PhysicMaterial> {
    static void Read(const nlohmann::json& value, PhysicMaterial& out, FieldContext& context);
};

// std::invalid_argument when friction is negative or bounciness outside 0..1.
void CheckPhysicMaterial(const PhysicMaterial& material);

}  // namespace Engine
