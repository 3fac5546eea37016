#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"

#include <unordered_map>
#include <vector>

namespace Engine {

class Scene;
class Time;
class Transform;

// Remembers where every drawn object stood after each of the last two fixed steps, so that a
// frame drawn between steps can show it part of the way from one to the other and motion looks
// smooth at any frame rate. Drawing only: nothing in the simulation reads these poses.
//
// It must be added to the runtime after the physics module, so that it sees the poses that
// step's physics produced.
class PoseHistory : public SceneSystem {
public:
    explicit PoseHistory(Scene& scene) : scene(&scene) {}

    void AfterFixedUpdates() override;

    // How far the frame being drawn lies between the last two fixed steps, 0 … 1.
    static float StepFraction(const Time& time);

    // The placement to draw an object with. Objects seen in the last two steps that have not
    // moved since the last one are interpolated; anything else (new, or moved outside the fixed
    // steps, as by a frame-rate animation) is drawn where it is now.
    glm::mat4 GetDrawMatrix(const Transform& transform, float fraction) const;

private:
    struct Pose {
        Vector3 position{0.0f};
        Quaternion rotation = IdentityRotation;
        Vector3 scale{1.0f};
        glm::mat4 matrix{1.0f};
    };
    struct Entry {
        Lifetime::weak_type owner;
        Pose previous;
        Pose latest;
        bool hasPrevious = false;
    };
    static Pose Capture(const Transform& transform);
    void Track(const Transform& transform, std::unordered_map<const Transform*, Entry>& next);

    Scene* scene;
    std::unordered_map<const Transform*, Entry> entries;
};

}  // namespace Engine
