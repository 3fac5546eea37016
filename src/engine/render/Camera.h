#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class Scene;

// A perspective view from its object's placement, looking along the object's forward (+z).
// The scene is drawn through the first enabled camera on an active object.
class Camera : public Component {
public:
    // Vertical, degrees, on a landscape screen; a narrower screen widens it so that it sees at
    // least as far to the sides as a 16:9 screen does (see FieldOfViewFor).
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    // World to view in GL's right-handed frame (the camera looks down −z there).
    static glm::mat4 ViewMatrix(const glm::mat4& cameraToWorld);
    glm::mat4 GetProjectionMatrix(float aspect) const;
    // A perspective projection; values out of range are brought into it, so designer data
    // never yields a degenerate matrix.
    static glm::mat4 ProjectionMatrix(float fieldOfView, float nearClipPlane, float farClipPlane,
                                      float aspect);

    // The vertical field of view to draw with on a screen of this aspect (width / height): the
    // camera's own on screens at least as wide as 16:9, else wider, so that a phone held
    // upright keeps the landscape view's width and sees obstacles as early.
    static float FieldOfViewFor(float fieldOfView, float aspect);

    static Camera* FindMain(const Scene& scene);
};

}  // namespace Engine
