#pragma once

#include "engine/render/RenderFrame.h"

#include <epoxy/gl.h>

namespace Engine {

// The depth picture of the scene as the sun sees it, covering the part of the view frustum
// nearest to the camera (up to a shadow distance), where shadows are large enough to matter.
class ShadowMap {
public:
    // The resolution the depth bias of lookups was tuned at.
    static constexpr int FullResolution = 2048;
    // Casters up to this far behind the covered region (towards the sun) still cast.
    static constexpr float CasterReach = 200.0f;

    // A map of resolution × resolution texels.
    explicit ShadowMap(int resolution);
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;
    ~ShadowMap();

    // World to the light's clip space for this view and light direction, covering the view
    // up to shadowDistance world units in front of the camera. The covered region moves in
    // whole texels of a map of that resolution, so that shadow edges do not crawl while the
    // camera moves.
    static glm::mat4 LightViewProjection(const ViewSetup& view, float aspect,
                                         Vector3 lightDirection, int resolution,
                                         float shadowDistance);
    // The light's clip space (−1 … 1) to the map's texture coordinates and depth (0 … 1).
    static glm::mat4 ClipToMap();

    // Binds the depth target for the caster pass.
    void BeginCasters();
    GLuint GetTexture() const { return texture; }
    int GetResolution() const { return resolution; }

private:
    int resolution;
    GLuint framebuffer = 0;
    GLuint texture = 0;
};

}  // namespace Engine
