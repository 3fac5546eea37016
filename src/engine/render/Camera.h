#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class Scene;

// A perspective view from its object's placement, looking along the object's forward (+z).
// The scene is drawn through the first enabled camera on an active object.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    // World to view in GL's right-handed frame (the camera looks down −z there).
    static glm::mat4 ViewMatrix(const glm::mat4& cameraToWorld);
    glm::mat4 GetProjectionMatrix(float aspect) const;
    // A perspective projection; values out of range are brought into it, so designer data
    // never yields a degenerate matrix.
    static glm::mat4 ProjectionMatrix(float fieldOfView, float nearClipPlane, float farClipPlane,
                                      float aspect);

    static Camera* FindMain(const Scene& scene);
};

}  // namespace Engine
