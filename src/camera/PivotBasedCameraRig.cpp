/*
 * Caches the transforms of the rig's camera and its parent, assigning both only after the checks
 * pass, so a failed lookup leaves them null.
 */
#include "camera/PivotBasedCameraRig.h"

#include "engine/render/Camera.h"

#include <stdexcept>

namespace Orbvale {

void PivotBasedCameraRig::Awake() {
    auto* camera = GetGameObject().GetComponentInChildren<Engine::Camera>(true);
    if (!camera || !camera->GetTransform().GetParent())
        throw std::logic_error("a camera rig needs a camera under a pivot among its descendants");
    Cam = &camera->GetTransform();
    Pivot = Cam->GetParent();
}

}  // namespace Orbvale
