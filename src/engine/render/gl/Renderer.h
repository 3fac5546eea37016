#pragma once

#include "engine/render/RenderFrame.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/ShadowMap.h"
#include "engine/render/gl/TextureCache.h"

#include <epoxy/gl.h>

namespace Engine {

class Content;

// Draws a RenderFrame with OpenGL 3.3 core into the current context's window framebuffer:
// the sky gradient with its sun, the sun's shadow map, every mesh lit by the sun and the
// ambient term, then the particles. The scene is drawn multisampled off screen and resolved
// into the window, which overlays (the UI) then draw on. Needs a current context for its
// whole life.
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

private:
    void ResizeTarget(int width, int height);
    void DrawSky(const RenderFrame& frame, const glm::mat4& viewProjection, Vector3 camera);
    void DrawShadowCasters(const RenderFrame& frame, const glm::mat4& lightViewProjection);
    void DrawMeshes(const RenderFrame& frame, const glm::mat4& viewProjection,
                    const glm::mat4& lightViewProjection, Vector3 camera, bool shadows);
    void DrawParticles(const RenderFrame& frame, const glm::mat4& view,
                       const glm::mat4& projection);

    GlProgram sky;
    GlProgram lit;
    GlProgram depth;
    GlProgram particles;
    GlMeshCache meshes;
    TextureCache textures;
    ShadowMap shadowMap;
    GLuint emptyVertexArray = 0;
    GLuint particleVertexArray = 0;
    GLuint particleCornerBuffer = 0;
    GLuint particleInstanceBuffer = 0;
    GLuint targetFramebuffer = 0;
    GLuint targetColor = 0;
    GLuint targetDepth = 0;
    int targetWidth = 0;
    int targetHeight = 0;
    int samples = 0;
};

}  // namespace Engine
