#pragma once

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace Engine {

// A world position and rotation, compared bit for bit: physics notices a Transform that game
// code moved by comparing it with the pose it last wrote there.
struct Pose {
    Vector3 position{0.0f};
    Quaternion rotation = IdentityRotation;

    bool operator==(const Pose& other) const {
        return position == other.position && rotation == other.rotation;
    }

    static Pose Of(const Transform& transform) {
        return {transform.GetPosition(), transform.GetRotation()};
    }
};

}  // namespace Engine
