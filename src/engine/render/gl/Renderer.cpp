#include "engine/render/gl/Renderer.h"

#include "engine/render/Camera.h"
#include "engine/render/gl/Shaders.h"

#include <algorithm>
#include <vector>

namespace Engine {

namespace {

constexpr int WantedSamples = 4;
// The largest a particle may be drawn, as a share of the screen's height.
constexpr float MaxParticleScreenHeightShare = 0.025f;

struct ParticleInstance {
    glm::vec4 positionSize;
    glm::vec4 color;
};

bool IsOpaque(const MeshDraw& draw) {
    return draw.material.color.a >= 1.0f;
}

}  // namespace

Renderer::Renderer(const Content& content)
    : sky("sky", Shaders::SkyVertex, Shaders::SkyFragment),
      lit("lit", Shaders::LitVertex, Shaders::LitFragment),
      depth("shadow depth", Shaders::DepthVertex, Shaders::DepthFragment),
      particles("particles", Shaders::ParticleVertex, Shaders::ParticleFragment),
      textures(content) {
    glGenVertexArrays(1, &emptyVertexArray);

    const glm::vec2 corners[] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
    glGenVertexArrays(1, &particleVertexArray);
    glGenBuffers(1, &particleCornerBuffer);
    glGenBuffers(1, &particleInstanceBuffer);
    glBindVertexArray(particleVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, particleCornerBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstanceBuffer);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          reinterpret_cast<const void*>(offsetof(ParticleInstance, color)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);

    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples = std::min(WantedSamples, static_cast<int>(maxSamples));
}

Renderer::~Renderer() {
    glDeleteVertexArrays(1, &emptyVertexArray);
    glDeleteVertexArrays(1, &particleVertexArray);
    glDeleteBuffers(1, &particleCornerBuffer);
    glDeleteBuffers(1, &particleInstanceBuffer);
    glDeleteFramebuffers(1, &targetFramebuffer);
    glDeleteRenderbuffers(1, &targetColor);
    glDeleteRenderbuffers(1, &targetDepth);
}

void Renderer::ResizeTarget(int width, int height) {
    if (width == targetWidth && height == targetHeight && targetFramebuffer) return;
    glDeleteFramebuffers(1, &targetFramebuffer);
    glDeleteRenderbuffers(1, &targetColor);
    glDeleteRenderbuffers(1, &targetDepth);
    glGenRenderbuffers(1, &targetColor);
    glBindRenderbuffer(GL_RENDERBUFFER, targetColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &targetDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, targetDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &targetFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, targetColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, targetDepth);
    targetWidth = width;
    targetHeight = height;
}

void Renderer::Draw(const RenderFrame& frame, int width, int height) {
    if (width <= 0 || height <= 0) return;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    ViewSetup viewSetup = frame.view;
    viewSetup.fieldOfView = Camera::FieldOfViewFor(viewSetup.fieldOfView, aspect);
    const glm::mat4 view = Camera::ViewMatrix(viewSetup.cameraToWorld);
    const glm::mat4 projection = Camera::ProjectionMatrix(
        viewSetup.fieldOfView, viewSetup.nearClipPlane, viewSetup.farClipPlane, aspect);
    const glm::mat4 viewProjection = projection * view;
    const Vector3 camera{frame.view.cameraToWorld[3]};

    const bool shadows = frame.hasCamera && frame.light.enabled && frame.light.shadows;
    const glm::mat4 lightViewProjection =
        shadows ? ShadowMap::LightViewProjection(viewSetup, aspect, frame.light.direction)
                : glm::mat4(1.0f);
    if (shadows) DrawShadowCasters(frame, lightViewProjection);

    ResizeTarget(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawSky(frame, viewProjection, camera);
    if (frame.hasCamera) {
        DrawMeshes(frame, viewProjection, lightViewProjection, camera, shadows);
        DrawParticles(frame, view, projection);
    }

    glBindFramebuffer(GL_READ_FRAMEBUFFER, targetFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    meshes.EndFrame();
}

void Renderer::DrawSky(const RenderFrame& frame, const glm::mat4& viewProjection, Vector3 camera) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    sky.Use();
    sky.Set("uInverseViewProjection", glm::inverse(viewProjection));
    sky.Set("uCameraPosition", camera);
    sky.Set("uSkyColor", glm::vec3(frame.sky.skyColor));
    sky.Set("uHorizonColor", glm::vec3(frame.sky.horizonColor));
    sky.Set("uGroundColor", glm::vec3(frame.sky.groundColor));
    sky.Set("uSunEnabled", frame.light.enabled ? 1 : 0);
    sky.Set("uSunDirection", -Normalized(frame.light.direction));
    sky.Set("uSunColor", glm::vec3(frame.light.color) * frame.light.intensity);
    glBindVertexArray(emptyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

void Renderer::DrawShadowCasters(const RenderFrame& frame, const glm::mat4& lightViewProjection) {
    shadowMap.BeginCasters();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    depth.Use();
    depth.Set("uLightViewProjection", lightViewProjection);
    for (const MeshDraw& draw : frame.meshes) {
        if (!draw.castShadows || !IsOpaque(draw)) continue;
        const GlMeshCache::Buffers& buffers = meshes.Get(draw.mesh);
        if (!buffers.vertexArray) continue;
        depth.Set("uModel", draw.localToWorld);
        glBindVertexArray(buffers.vertexArray);
        glDrawElements(GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT, nullptr);
    }
}

void Renderer::DrawMeshes(const RenderFrame& frame, const glm::mat4& viewProjection,
                          const glm::mat4& lightViewProjection, Vector3 camera, bool shadows) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    lit.Use();
    lit.Set("uViewProjection", viewProjection);
    lit.Set("uLightViewProjection", lightViewProjection);
    lit.Set("uCameraPosition", camera);
    lit.Set("uLightEnabled", frame.light.enabled ? 1 : 0);
    lit.Set("uToLight", -Normalized(frame.light.direction));
    lit.Set("uLightColor", glm::vec3(frame.light.color));
    lit.Set("uLightIntensity", frame.light.intensity);
    lit.Set("uShadowStrength", frame.light.shadowStrength);
    lit.Set("uAmbientColor", glm::vec3(frame.sky.ambientColor));
    lit.Set("uGroundColor", glm::vec3(frame.sky.groundColor));
    lit.Set("uHorizonColor", glm::vec3(frame.sky.horizonColor));
    lit.Set("uAmbientIntensity", frame.sky.ambientIntensity);
    lit.Set("uFogStart", frame.sky.fogStart);
    lit.Set("uFogEnd", std::max(frame.sky.fogEnd, frame.sky.fogStart + 1e-3f));
    lit.Set("uTexture", 0);
    lit.Set("uShadowMap", 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap.GetTexture());
    glActiveTexture(GL_TEXTURE0);

    // Opaque surfaces first; see-through ones blend over them without writing depth.
    for (const bool opaquePass : {true, false}) {
        if (opaquePass) {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        } else {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        for (const MeshDraw& draw : frame.meshes) {
            if (IsOpaque(draw) != opaquePass) continue;
            const GlMeshCache::Buffers& buffers = meshes.Get(draw.mesh);
            if (!buffers.vertexArray) continue;
            const GLuint texture =
                draw.material.texture.empty() ? 0 : textures.Get(draw.material.texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            lit.Set("uModel", draw.localToWorld);
            lit.Set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(draw.localToWorld))));
            lit.Set("uColor", draw.material.color);
            lit.Set("uEmission", glm::vec3(draw.material.emission));
            lit.Set("uSmoothness", draw.material.smoothness);
            lit.Set("uHasTexture", texture ? 1 : 0);
            lit.Set("uTriplanar", draw.mesh.uvs.empty() ? 1 : 0);
            lit.Set("uTextureScale", std::max(draw.material.textureScale, 1e-3f));
            lit.Set("uShadows", shadows && draw.receiveShadows ? 1 : 0);
            glBindVertexArray(buffers.vertexArray);
            glDrawElements(GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT, nullptr);
        }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::DrawParticles(const RenderFrame& frame, const glm::mat4& view,
                             const glm::mat4& projection) {
    if (frame.particles.empty()) return;
    std::vector<ParticleInstance> instances;
    instances.reserve(frame.particles.size());
    for (const ParticleDraw& particle : frame.particles)
        instances.push_back({glm::vec4(particle.position, particle.size), particle.color});
    glBindBuffer(GL_ARRAY_BUFFER, particleInstanceBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(instances.size() * sizeof(ParticleInstance)),
                 instances.data(), GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    particles.Use();
    particles.Set("uMaxScreenHeightShare", MaxParticleScreenHeightShare);
    particles.Set("uView", view);
    particles.Set("uProjection", projection);
    glBindVertexArray(particleVertexArray);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(instances.size()));
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace Engine
