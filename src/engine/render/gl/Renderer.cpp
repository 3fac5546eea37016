/*
 * Turns a RenderFrame into OpenGL calls, one pass after another. Draw works out the camera and
 * light matrices, fills the shadow map, has CollectVisible cull and sort the meshes into two
 * lists, and hands those lists to DrawMeshes on either side of the sky. DrawMeshes asks PrepareLit
 * for the shader variant each mesh needs; variants are compiled on first use and get their
 * frame-wide uniforms once a frame. The passes share GL state: each hands depth writes back
 * switched on, and DrawParticles relies on the depth function and culling the earlier passes left
 * behind.
 */
#include "engine/render/gl/Renderer.h"

#include "engine/render/Camera.h"
#include "engine/render/gl/Shaders.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Engine {

namespace {

// The largest a particle may be drawn, as a share of the screen's height.
constexpr float MaxParticleScreenHeightShare = 0.025f;

// One particle as it lies in the instance buffer: position in xyz and size in w, then the colour.
// The attribute pointers set up in the constructor follow this layout, so changing a field here
// means changing them and the particle vertex shader too.
struct ParticleInstance {
    glm::vec4 positionSize;
    glm::vec4 color;
};

// Decides which list a mesh joins and whether it casts a shadow: an alpha of 0.99 already makes it
// see-through and shadowless.
bool IsOpaque(const MeshDraw& draw) {
    return draw.material.color.a >= 1.0f;
}

// Designers write colours in sRGB; the shaders light in linear space.
Vector3 Linear(const Color& color) {
    // The alpha is dropped here, so callers that need it take it from the colour themselves. A
    // channel of 0.5 becomes about 0.22; Encode in the shaders reverses the curve on output.
    return glm::pow(glm::vec3(color), glm::vec3(2.2f));
}

// Each bit of the index picks min or max on one axis: corner 5, binary 101, is max x, min y, max
// z.
std::array<Vector3, 8> Corners(Vector3 min, Vector3 max) {
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i)
        corners[i] = {(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
    return corners;
}

// Whether a box in object space lies wholly outside the clip volume it is projected into:
// all its corners beyond the same side.
bool OutsideClipVolume(const glm::mat4& objectToClip, const GlMeshCache::Buffers& mesh) {
    // The test stays in clip space, before the division by w, so corners behind the camera need no
    // special case. It errs towards drawing: a box outside the view yet not wholly beyond one
    // single side still counts as inside.
    std::array<glm::vec4, 8> clip;
    const std::array<Vector3, 8> corners = Corners(mesh.boundsMin, mesh.boundsMax);
    for (int i = 0; i < 8; ++i) clip[i] = objectToClip * glm::vec4(corners[i], 1.0f);
    for (int axis = 0; axis < 3; ++axis) {
        if (std::all_of(clip.begin(), clip.end(),
                        [axis](const glm::vec4& c) { return c[axis] < -c.w; }))
            return true;
        if (std::all_of(clip.begin(), clip.end(),
                        [axis](const glm::vec4& c) { return c[axis] > c.w; }))
            return true;
    }
    return false;
}

// From the camera to the nearest point of the mesh's bounds in the world (0 inside them).
float DistanceToBounds(const glm::mat4& localToWorld, const GlMeshCache::Buffers& mesh,
                       Vector3 camera) {
    // The bounds start inside out, so the first corner sets both. All eight corners are
    // transformed because a rotation can make any of them the new extreme.
    Vector3 min{std::numeric_limits<float>::max()};
    Vector3 max{std::numeric_limits<float>::lowest()};
    for (const Vector3& corner : Corners(mesh.boundsMin, mesh.boundsMax)) {
        const Vector3 world{localToWorld * glm::vec4(corner, 1.0f)};
        min = glm::min(min, world);
        max = glm::max(max, world);
    }
    // On each axis at most one difference is positive, and only when the camera is outside that
    // range. With a box from 2 to 4, a camera at 1 gives max(1, -3) = 1, and a camera at 3 gives
    // max(-1, -1), raised to 0.
    return glm::length(glm::max(glm::max(min - camera, camera - max), Vector3(0.0f)));
}

}  // namespace

Renderer::Renderer(const Content& content)
    : sky("sky", Shaders::SkyVertex, Shaders::SkyFragment().c_str()),
      depth("shadow depth", Shaders::DepthVertex, Shaders::DepthFragment),
      particles("particles", Shaders::ParticleVertex, Shaders::ParticleFragment),
      textures(content) {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    rendererName = name ? name : "";
    // The software flag and the sample limit must be known before SetQuality, which reads both.
    software = IsSoftwareRenderer(rendererName);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // chosenQuality already holds Auto at this point; the call still goes through because there is
    // no shadow map yet.
    SetQuality(GraphicsQuality::Auto);
    spdlog::info("drawing with {}{}", rendererName, software ? " (software)" : "");

    // The core profile refuses to draw without a vertex array bound, even for the sky, whose
    // shader makes its corners from gl_VertexID alone.
    glGenVertexArrays(1, &emptyVertexArray);

    // Ordered for a triangle strip. The quad is one unit wide, so multiplying by a particle's size
    // gives its full width.
    const glm::vec2 corners[] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
    glGenVertexArrays(1, &particleVertexArray);
    glGenBuffers(1, &particleCornerBuffer);
    glGenBuffers(1, &particleInstanceBuffer);
    glBindVertexArray(particleVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, particleCornerBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
    // An attribute pointer remembers the buffer bound when it is set, so this bind has to come
    // after attribute 0 is described and before attributes 1 and 2.
    glBindBuffer(GL_ARRAY_BUFFER, particleInstanceBuffer);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), nullptr);
    // A divisor of 1 advances the attribute once per particle instead of once per corner.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          reinterpret_cast<const void*>(offsetof(ParticleInstance, color)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
}

Renderer::~Renderer() {
    glDeleteVertexArrays(1, &emptyVertexArray);
    glDeleteVertexArrays(1, &particleVertexArray);
    glDeleteBuffers(1, &particleCornerBuffer);
    glDeleteBuffers(1, &particleInstanceBuffer);
}

void Renderer::SetQuality(GraphicsQuality chosen) {
    // Repeating the current choice costs nothing, but the first call must not stop here, since it
    // creates the shadow map the other methods dereference.
    if (chosen == chosenQuality && shadowMap) return;
    chosenQuality = chosen;
    quality = ResolveGraphicsQuality(chosen, software);
    options = RenderOptions::For(quality, software);
    options.samples = std::min(options.samples, maxSamples);
    // The map is remade only when its resolution changes. PrepareLit reads the resolution afresh
    // each frame, so its texel size and bias follow.
    if (!shadowMap || shadowMap->GetResolution() != options.shadowResolution)
        shadowMap = std::make_unique<ShadowMap>(options.shadowResolution);
    spdlog::info("graphics quality {} ({})", GraphicsQualityName(quality),
                 GraphicsQualityName(chosen));
}

void Renderer::Draw(const RenderFrame& frame, int width, int height) {
    // A window without area has nothing to draw, and a height of 0 would divide by zero in the
    // aspect ratio.
    if (width <= 0 || height <= 0) return;
    // Counting before the passes makes the first frame number 1, so a new LitVariant, whose
    // preparedFrame is 0, is not mistaken for a prepared one.
    ++frameNumber;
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
        shadows ? ShadowMap::LightViewProjection(viewSetup, aspect, frame.light.direction,
                                                 shadowMap->GetResolution(), options.shadowDistance)
                : glm::mat4(1.0f);
    // The map has to be complete before DrawMeshes samples it, and the scene's framebuffer is
    // bound only afterwards.
    if (shadows) DrawShadowCasters(frame, lightViewProjection);
    if (frame.hasCamera) CollectVisible(frame, viewProjection, camera);

    // A width of 1280 at a scale of 0.75 gives 960. The lower limit of 1 keeps a tiny window from
    // rounding to an empty picture.
    const int sceneWidth = std::max(1, static_cast<int>(std::lround(width * options.sceneScale)));
    const int sceneHeight = std::max(1, static_cast<int>(std::lround(height * options.sceneScale)));
    const bool offScreen = sceneWidth != width || sceneHeight != height || options.samples > 0;
    if (offScreen)
        sceneTarget.Bind(sceneWidth, sceneHeight, options.samples);
    else
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, sceneWidth, sceneHeight);
    // The sky covers whatever the meshes leave, so only depth needs clearing.
    glClear(GL_DEPTH_BUFFER_BIT);
    if (frame.hasCamera)
        DrawMeshes(opaque, frame, viewProjection, lightViewProjection, camera, shadows);
    DrawSky(frame, viewProjection, camera);
    if (frame.hasCamera) {
        DrawMeshes(seeThrough, frame, viewProjection, lightViewProjection, camera, shadows);
        DrawParticles(frame, view, projection);
    }
    if (offScreen) sceneTarget.BlitToWindow(width, height);
    // Whatever draws over the scene next gets a viewport of the window's size, even after a
    // smaller scene.
    glViewport(0, 0, width, height);
    meshes.EndFrame();
}

void Renderer::CollectVisible(const RenderFrame& frame, const glm::mat4& viewProjection,
                              Vector3 camera) {
    opaque.clear();
    seeThrough.clear();
    for (const MeshDraw& draw : frame.meshes) {
        const GlMeshCache::Buffers& buffers = meshes.Get(draw.mesh);
        if (!buffers.vertexArray || OutsideClipVolume(viewProjection * draw.localToWorld, buffers))
            continue;
        // The entry points into the frame and the mesh cache, so both must keep these objects in
        // place until the lists have been drawn.
        const Visible visible{&draw, &buffers,
                              DistanceToBounds(draw.localToWorld, buffers, camera)};
        // Without surface detail, see-through meshes are left out altogether, not drawn as opaque.
        if (IsOpaque(draw))
            opaque.push_back(visible);
        else if (options.surfaceDetail)
            seeThrough.push_back(visible);
    }
    // A stable sort keeps the frame's order among equal distances, such as several meshes whose
    // bounds contain the camera and so are all at 0. Blended surfaces would otherwise be free to
    // swap places.
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const Visible& a, const Visible& b) { return a.distance < b.distance; });
    std::stable_sort(seeThrough.begin(), seeThrough.end(),
                     [](const Visible& a, const Visible& b) { return a.distance > b.distance; });
}

void Renderer::DrawSky(const RenderFrame& frame, const glm::mat4& viewProjection, Vector3 camera) {
    glEnable(GL_DEPTH_TEST);
    // The sky lies exactly at the far plane, the depth the buffer was cleared to, so GL_LESS would
    // reject all of it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    sky.Use();
    sky.Set("uInverseViewProjection", glm::inverse(viewProjection));
    sky.Set("uCameraPosition", camera);
    sky.Set("uSkyColor", Linear(frame.sky.skyColor));
    sky.Set("uHorizonColor", Linear(frame.sky.horizonColor));
    sky.Set("uGroundColor", Linear(frame.sky.groundColor));
    // The light's direction points away from the sun, while the shader wants the way towards it.
    sky.Set("uSunDirection", -Normalized(frame.light.direction));
    sky.Set("uSunColor", frame.light.enabled ? Linear(frame.light.color * frame.light.intensity)
                                             : Vector3(0.0f));
    glBindVertexArray(emptyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // glClear obeys the depth mask: left off, it would keep the next frame's depth clear from
    // taking effect.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

void Renderer::DrawShadowCasters(const RenderFrame& frame, const glm::mat4& lightViewProjection) {
    shadowMap->BeginCasters();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Open surfaces can face the light with either side, so both sides are drawn.
    glDisable(GL_CULL_FACE);
    depth.Use();
    depth.Set("uLightViewProjection", lightViewProjection);
    for (const MeshDraw& draw : frame.meshes) {
        if (!draw.castShadows || !IsOpaque(draw)) continue;
        const GlMeshCache::Buffers& buffers = meshes.Get(draw.mesh);
        // Culled against the light's volume and not the camera's view, because a mesh off screen
        // can still throw its shadow into the picture.
        if (!buffers.vertexArray ||
            OutsideClipVolume(lightViewProjection * draw.localToWorld, buffers))
            continue;
        depth.Set("uModel", draw.localToWorld);
        glBindVertexArray(buffers.vertexArray);
        glDrawElements(GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT, nullptr);
    }
}

GlProgram& Renderer::PrepareLit(int textureMode, int shadowTaps, const RenderFrame& frame,
                                const glm::mat4& viewProjection,
                                const glm::mat4& lightViewProjection, Vector3 camera) {
    // Looking up a new pair adds an empty entry, which the next step fills. The reference stays
    // valid, as a std::map does not move its elements.
    LitVariant& variant = litVariants[{textureMode, shadowTaps}];
    if (!variant.program)
        variant.program =
            std::make_unique<GlProgram>("lit", Shaders::LitVertex(textureMode, shadowTaps).c_str(),
                                        Shaders::LitFragment(textureMode, shadowTaps).c_str());
    GlProgram& lit = *variant.program;
    lit.Use();
    // Uniforms stay with their program, so later meshes of the frame skip the rest. This holds
    // only while the matrices, camera and light passed in are the same for all calls within one
    // frame.
    if (variant.preparedFrame == frameNumber) return lit;
    variant.preparedFrame = frameNumber;
    const LightSetup& light = frame.light;
    const SkySetup& environment = frame.sky;
    lit.Set("uViewProjection", viewProjection);
    lit.Set("uLightViewProjection", ShadowMap::ClipToMap() * lightViewProjection);
    lit.Set("uCameraPosition", camera);
    lit.Set("uToLight", -Normalized(light.direction));
    lit.Set("uLightColor", light.enabled ? Linear(light.color) * light.intensity : Vector3(0.0f));
    lit.Set("uShadowStrength", light.shadowStrength);
    lit.Set("uShadowTexel", glm::vec2(1.0f / static_cast<float>(shadowMap->GetResolution())));
    // The depth error grows with the texel: coarser maps need the larger bias.
    const float texelsOfFullMap =
        ShadowMap::FullResolution / static_cast<float>(shadowMap->GetResolution());
    // At half the full resolution the factor is 2, and the biases become 0.005 edge-on and 0.0012
    // head-on.
    lit.Set("uShadowBias", glm::vec2(0.0025f, 0.0006f) * texelsOfFullMap);
    lit.Set("uAmbientSky", Linear(environment.ambientColor) * environment.ambientIntensity);
    lit.Set("uAmbientGround", Linear(environment.groundColor) * environment.ambientIntensity);
    lit.Set("uRimColor", Linear(environment.horizonColor) * environment.ambientIntensity * 1.6f);
    lit.Set("uFogColor", Linear(environment.horizonColor));
    lit.Set("uFogStart", environment.fogStart);
    // GLSL leaves smoothstep undefined unless its first edge is below its second.
    lit.Set("uFogEnd", std::max(environment.fogEnd, environment.fogStart + 1e-3f));
    // These numbers are texture units and must match the ones DrawMeshes binds to.
    lit.Set("uTexture", 0);
    lit.Set("uShadowMap", 1);
    return lit;
}

void Renderer::DrawMeshes(const std::vector<Visible>& visible, const RenderFrame& frame,
                          const glm::mat4& viewProjection, const glm::mat4& lightViewProjection,
                          Vector3 camera, bool shadows) {
    // Also guards front() below, whose mesh decides the blending for the whole list; a list must
    // therefore not mix opaque and see-through meshes.
    if (visible.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap->GetTexture());
    // Unit 0 is left active so that the bind inside the loop replaces the mesh's texture and not
    // the shadow map.
    glActiveTexture(GL_TEXTURE0);
    // Opaque surfaces write depth; see-through ones blend over them without writing it.
    const bool opaquePass = IsOpaque(*visible.front().draw);
    if (opaquePass) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    }
    for (const Visible& item : visible) {
        const MeshDraw& draw = *item.draw;
        const Material& material = draw.material;
        const bool textured =
            !material.texture.empty() && (options.surfaceDetail || material.markings);
        const GLuint texture = textured ? textures.Get(material.texture) : 0;
        // When the texture is skipped to save work, its mean colour stands in, so the mesh keeps
        // its overall tint.
        const Vector3 albedo =
            Linear(material.color) * (material.texture.empty() || textured
                                          ? Vector3(1.0f)
                                          : textures.MeanColor(material.texture));
        // A texture handle of 0 falls back to the plain colour. With a texture, a mesh lacking
        // coordinates gets mode 2, the projection along the world's axes.
        const int textureMode = !texture ? 0 : draw.mesh.uvs.empty() ? 2 : 1;
        const int shadowTaps = shadows && draw.receiveShadows ? options.shadowTaps : 0;
        GlProgram& lit =
            PrepareLit(textureMode, shadowTaps, frame, viewProjection, lightViewProjection, camera);
        // A closed opaque mesh never shows its back faces. The view's mirroring of z leaves
        // the screen's x and y alone, so front faces wind clockwise on screen as they do in
        // the engine's frame; a mirroring placement turns them around.
        if (opaquePass && draw.mesh.closed) {
            glEnable(GL_CULL_FACE);
            glFrontFace(glm::determinant(glm::mat3(draw.localToWorld)) < 0.0f ? GL_CCW : GL_CW);
        } else {
            glDisable(GL_CULL_FACE);
        }
        glBindTexture(GL_TEXTURE_2D, texture);
        const float shininess = glm::mix(6.0f, 180.0f, material.smoothness);
        lit.Set("uModel", draw.localToWorld);
        // The inverse transpose keeps normals perpendicular under uneven scaling: stretching x by
        // 2 halves the normal's x. The shader normalises the length.
        lit.Set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(draw.localToWorld))));
        lit.Set("uColor", glm::vec4(albedo, material.color.a));
        lit.Set("uEmission", Linear(material.emission));
        lit.Set("uShininess", shininess);
        // The factor rises with shininess, so a tighter highlight is also brighter: smoothness 0.5
        // gives a shininess of 93 and a specular of 0.5 * 101 / 50 = 1.01.
        lit.Set("uSpecular", material.smoothness * (shininess + 8.0f) / 50.0f);
        lit.Set("uFresnel", 0.15f + 0.5f * material.smoothness);
        lit.Set("uTextureScale", std::max(material.textureScale, 1e-3f));
        glBindVertexArray(item.buffers->vertexArray);
        glDrawElements(GL_TRIANGLES, item.buffers->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    // DrawParticles does not set culling itself, so it must be off again here.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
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
    // Refilling keeps the buffer's name, so the pointers stored in the vertex array stay valid
    // while the storage grows or shrinks with the particle count.
    glBindBuffer(GL_ARRAY_BUFFER, particleInstanceBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(instances.size() * sizeof(ParticleInstance)),
                 instances.data(), GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // The fragment shader has already multiplied the colour by its cover, so the source factor is
    // one; GL_SRC_ALPHA would apply the alpha twice.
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
