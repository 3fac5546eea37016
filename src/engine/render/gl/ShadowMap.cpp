/*
 * Owns a depth-only framebuffer with its texture and computes the matrices for filling and
 * sampling it. LightViewProjection fits an orthographic box around the near part of the camera's
 * frustum. Casters are drawn with that matrix after BeginCasters, and ClipToMap multiplied by the
 * same matrix turns world positions into map lookups. Both matrix functions are static and touch
 * no GL state, while the other methods that call GL need a current context.
 */
#include "engine/render/gl/ShadowMap.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine {

ShadowMap::ShadowMap(int resolution) : resolution(resolution) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Lookups return the result of comparing a reference depth with the stored one instead of the
    // depth itself; GL_LEQUAL passes when the reference is no farther than the stored caster.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    // No colour is attached, so drawing and reading colour are turned off; some GL versions
    // otherwise treat the framebuffer as incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
}

glm::mat4 ShadowMap::LightViewProjection(const ViewSetup& view, float aspect,
                                         Vector3 lightDirection, int resolution,
                                         float shadowDistance) {
    // The bounding sphere of the frustum slice from the near plane to the shadow distance.
    const float nearPlane = view.nearClipPlane;
    const float farPlane = std::min(view.farClipPlane, shadowDistance);
    const float tanHalf = std::tan(glm::radians(view.fieldOfView) * 0.5f);
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner: i = 5 (binary 101) is far, right and bottom. Camera space
        // looks along +z here, so depth goes in unnegated.
        const float depth = (i & 4) ? farPlane : nearPlane;
        const float x = ((i & 1) ? 1.0f : -1.0f) * tanHalf * aspect * depth;
        const float y = ((i & 2) ? 1.0f : -1.0f) * tanHalf * depth;
        corners[i] = Vector3(view.cameraToWorld * glm::vec4(x, y, depth, 1.0f));
    }
    Vector3 center{0.0f};
    for (const Vector3& corner : corners) center += corner / 8.0f;
    float radius = 0.0f;
    for (const Vector3& corner : corners) radius = std::max(radius, glm::length(corner - center));
    // Rounding up hides small float differences between frames, so the box keeps its size: 37.2
    // becomes 38.
    radius = std::ceil(radius);

    const Vector3 direction = glm::normalize(lightDirection);
    // lookAt needs an up vector that is not parallel to the view direction, so a nearly vertical
    // light uses z.
    const Vector3 up = std::abs(direction.y) > 0.99f ? Vector3(0.0f, 0.0f, 1.0f) : UpVector;
    // The eye stands back by the radius plus CasterReach. With radius 38 the sphere fills depths
    // 200 to 276, and the 200 units before it hold casters outside the view.
    glm::mat4 lightView = glm::lookAt(center - direction * (radius + CasterReach), center, up);
    // Snap the region's centre to whole texels of the map.
    const float texel = 2.0f * radius / static_cast<float>(resolution);
    const glm::vec4 origin = lightView * glm::vec4(center, 1.0f);
    const glm::vec2 snapped = glm::floor(glm::vec2(origin) / texel) * texel;
    lightView =
        glm::translate(glm::mat4(1.0f), glm::vec3(snapped - glm::vec2(origin), 0.0f)) * lightView;
    const glm::mat4 projection =
        glm::ortho(-radius, radius, -radius, radius, 0.0f, 2.0f * radius + CasterReach);
    return projection * lightView;
}

glm::mat4 ShadowMap::ClipToMap() {
    // The scale applies first: −1 becomes −0.5 and then 0, while 1 becomes 0.5 and then 1.
    return glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
           glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
}

void ShadowMap::BeginCasters() {
    // The framebuffer and viewport stay changed afterwards, so the caller must set its own again
    // before the next pass.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, resolution, resolution);
    // The clear obeys the depth mask, so depth writes must be on by now.
    glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace Engine
