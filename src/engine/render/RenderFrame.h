#pragma once

#include "engine/core/Math.h"
#include "engine/render/Material.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Engine {

// Triangles as the renderer uploads them. `owner` keeps the geometry alive while the frame is
// drawn and names it, so that the GPU copy is made once per geometry; geometry is never changed
// in place (a new shape is a new owner).
struct MeshView {
    std::shared_ptr<const void> owner;
    std::span<const Vector3> positions;
    std::span<const Vector3> normals;  // empty: flat normals are derived per triangle
    std::span<const Vector2> uvs;      // empty: no texture coordinates
    std::span<const std::uint32_t> indices;
    // Encloses a volume and faces outwards, so that its back faces never show.
    bool closed = false;
};

struct MeshDraw {
    MeshView mesh;
    glm::mat4 localToWorld{1.0f};
    Material material;
    bool castShadows = true;
    bool receiveShadows = true;
};

struct ParticleDraw {
    Vector3 position{0.0f};
    float size = 0.0f;
    Color color{1.0f};
};

struct ViewSetup {
    glm::mat4 cameraToWorld{1.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
};

struct LightSetup {
    bool enabled = false;
    Vector3 direction{0.0f, -1.0f, 0.0f};  // the way the light travels, world space
    Color color{1.0f};
    float intensity = 1.0f;
    bool shadows = false;
    float shadowStrength = 0.75f;
};

struct SkySetup {
    Color skyColor{0.23f, 0.47f, 0.82f, 1.0f};
    Color horizonColor{0.78f, 0.86f, 0.93f, 1.0f};
    Color groundColor{0.36f, 0.38f, 0.36f, 1.0f};
    Color ambientColor{0.55f, 0.62f, 0.72f, 1.0f};
    float ambientIntensity = 0.45f;
    float fogStart = 120.0f;
    float fogEnd = 600.0f;
};

// Everything one picture needs, gathered from a scene: what the GL renderer draws. Plain data,
// so that gathering and drawing can be checked apart.
struct RenderFrame {
    bool hasCamera = false;
    ViewSetup view;
    LightSetup light;
    SkySetup sky;
    std::vector<MeshDraw> meshes;
    std::vector<ParticleDraw> particles;
};

}  // namespace Engine
