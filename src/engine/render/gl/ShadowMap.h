#pragma once

#include "engine/render/RenderFrame.h"

#include <epoxy/gl.h>

namespace Engine {

// The depth picture of the scene as the sun sees it, covering the part of the view frustum
// nearest to the camera, where shadows are large enough to matter.
class ShadowMap {
public:
    static constexpr int Resolution = 2048;
    static constexpr float ShadowDistance = 70.0f;  // world units in front of the camera
    // Casters up to this far behind the covered region (towards the sun) still cast.
    static constexpr float CasterReach = 200.0f;

    ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;
    ~ShadowMap();

    // World to the light's clip space for this view and light direction. The covered region
    // moves in whole texels so that shadow edges do not crawl while the camera moves.
    static glm::mat4 LightViewProjection(const ViewSetup& view, float aspect,
                                         Vector3 lightDirection);

    // Binds the depth target for the caster pass.
    void BeginCasters();
    GLuint GetTexture() const { return texture; }

private:
    GLuint framebuffer = 0;
    GLuint texture = 0;
};

}  // namespace Engine
