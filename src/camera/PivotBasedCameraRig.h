#pragma once

#include "camera/AbstractTargetFollower.h"

namespace Orbvale {

// A rig whose camera hangs under a pivot: the rig's root carries the pivot, the pivot the
// camera. Both are found among the rig's descendants when it is created.
class PivotBasedCameraRig : public AbstractTargetFollower {
public:
    Engine::Transform* GetCam() const { return Cam; }
    Engine::Transform* GetPivot() const { return Pivot; }

    // A rig without a camera among its descendants, or whose camera has no parent, is a
    // std::logic_error.
    void Awake() override;

protected:
    Engine::Transform* Cam = nullptr;
    Engine::Transform* Pivot = nullptr;
};

}  // namespace Orbvale
