/*
 * Builds the view and projection matrices a scene is drawn with. GetProjectionMatrix first widens
 * the field of view for narrow screens through FieldOfViewFor, then ProjectionMatrix brings the
 * values into range.
 */
#include "engine/render/Camera.h"

#include "engine/render/FirstEnabled.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace Engine {

glm::mat4 Camera::ViewMatrix(const glm::mat4& cameraToWorld) {
    // The engine is left-handed with +z forward; GL looks down −z. Mirroring z after the
    // inverse placement turns one into the other.
    const glm::mat4 mirrorZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    return mirrorZ * glm::inverse(cameraToWorld);
}

namespace {

constexpr float LandscapeAspect = 16.0f / 9.0f;
constexpr float WidestFieldOfViewDegrees = 150.0f;

}  // namespace

glm::mat4 Camera::GetProjectionMatrix(float aspect) const {
    return ProjectionMatrix(FieldOfViewFor(fieldOfView, aspect), nearClipPlane, farClipPlane,
                            aspect);
}

float Camera::FieldOfViewFor(float fieldOfView, float aspect) {
    // Written as a negation so that a NaN aspect also returns the camera's own angle.
    if (!(aspect > 0.0f) || aspect >= LandscapeAspect) return fieldOfView;
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    // Keeps the horizontal extent of a 16:9 view: 60 degrees on a 9:16 screen gives tan 30° × 16/9
    // ≈ 1.026, divided by 0.5625 ≈ 1.825, so about 123 degrees.
    const float tanHalfHorizontal = std::tan(glm::radians(fov) * 0.5f) * LandscapeAspect;
    const float widened = glm::degrees(2.0f * std::atan(tanHalfHorizontal / aspect));
    // Widening stops at 150 degrees, but a camera set wider keeps its own angle: 160 stays 160.
    return std::min(widened, std::max(fov, WidestFieldOfViewDegrees));
}

glm::mat4 Camera::ProjectionMatrix(float fieldOfView, float nearClipPlane, float farClipPlane,
                                   float aspect) {
    const float nearPlane = std::max(nearClipPlane, 1e-3f);
    // Near and far planes both at 0 become 0.001 and 0.002, which keeps the depth range from
    // collapsing.
    const float farPlane = std::max(farClipPlane, nearPlane * 2.0f);
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    return glm::perspective(glm::radians(fov), std::max(aspect, 1e-3f), nearPlane, farPlane);
}

Camera* Camera::FindMain(const Scene& scene) {
    return FirstEnabled<Camera>(scene);
}

}  // namespace Engine
