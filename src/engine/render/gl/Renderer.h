#pragma once

#include "engine/platform/display/GraphicsQuality.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderOptions.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/SceneTarget.h"
#include "engine/render/gl/ShadowMap.h"
#include "engine/render/gl/TextureCache.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

class Content;

// Draws a RenderFrame with OpenGL 3.3 core into the current context's window framebuffer:
// the sun's shadow map, the opaque meshes nearest first (so that the depth test spares the
// shading of what they hide), the sky gradient with its sun where they left the picture empty,
// the see-through meshes farthest first, then the particles. Overlays (the UI) then draw on the
// window. How much each pass spends follows the graphics quality; the scene goes straight
// into the window, or through an off-screen picture when it is drawn smaller (scaled up) or
// multisampled (resolved). Needs a current context for its whole life.
class Renderer {
public:
    explicit Renderer(const Content& content);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // Draws the frame at the given size in pixels; without a camera only the sky shows.
    void Draw(const RenderFrame& frame, int width, int height);
    // Forgets the GPU copies of meshes (a scene was replaced).
    void ForgetMeshes() { meshes.Clear(); }

    // The quality the next frames are drawn at; Auto picks one for this renderer.
    void SetQuality(GraphicsQuality chosen);
    // The quality drawn (never Auto) and what it spends.
    GraphicsQuality GetQuality() const { return quality; }
    const RenderOptions& GetOptions() const { return options; }
    // The driver's name for itself (GL_RENDERER) and whether that is a software rasterizer.
    const std::string& GetRendererName() const { return rendererName; }
    bool IsSoftware() const { return software; }

private:
    // A mesh in view with what drawing it needs.
    struct Visible {
        const MeshDraw* draw;
        const GlMeshCache::Buffers* buffers;
        float distance;  // from the camera to the mesh's bounds
    };
    // A variant of the lit pass and the frame whose uniforms it holds.
    struct LitVariant {
        std::unique_ptr<GlProgram> program;
        std::uint64_t preparedFrame = 0;
    };

    void CollectVisible(const RenderFrame& frame, const glm::mat4& viewProjection, Vector3 camera);
    void DrawSky(const RenderFrame& frame, const glm::mat4& viewProjection, Vector3 camera);
    void DrawShadowCasters(const RenderFrame& frame, const glm::mat4& lightViewProjection);
    void DrawMeshes(const std::vector<Visible>& visible, const RenderFrame& frame,
                    const glm::mat4& viewProjection, const glm::mat4& lightViewProjection,
                    Vector3 camera, bool shadows);
    GlProgram& PrepareLit(int textureMode, int shadowTaps, const RenderFrame& frame,
                          const glm::mat4& viewProjection, const glm::mat4& lightViewProjection,
                          Vector3 camera);
    void DrawParticles(const RenderFrame& frame, const glm::mat4& view,
                       const glm::mat4& projection);

    std::string rendererName;
    bool software = false;
    int maxSamples = 0;
    GraphicsQuality chosenQuality = GraphicsQuality::Auto;
    GraphicsQuality quality = GraphicsQuality::High;
    RenderOptions options;

    GlProgram sky;
    GlProgram depth;
    GlProgram particles;
    std::map<std::pair<int, int>, LitVariant> litVariants;
    GlMeshCache meshes;
    TextureCache textures;
    std::unique_ptr<ShadowMap> shadowMap;
    SceneTarget sceneTarget;
    std::vector<Visible> opaque;
    std::vector<Visible> seeThrough;
    std::uint64_t frameNumber = 0;
    GLuint emptyVertexArray = 0;
    GLuint particleVertexArray = 0;
    GLuint particleCornerBuffer = 0;
    GLuint particleInstanceBuffer = 0;
};

}  // namespace Engine
