#pragma once

#include "engine/render/RenderFrame.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace Engine {

// The GPU copies of the meshes being drawn, one per geometry owner. A copy is dropped when its
// geometry is gone or has not been drawn for a while, so geometry freed with a scene does not
// pile up.
class GlMeshCache {
public:
    struct Buffers {
        GLuint vertexArray = 0;
        GLsizei indexCount = 0;
        // The box around the mesh's positions, in its object's space.
        Vector3 boundsMin{0.0f};
        Vector3 boundsMax{0.0f};
    };

    GlMeshCache() = default;
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;
    ~GlMeshCache();

    // The buffers for a mesh, uploading it first when needed; empty buffers for a mesh
    // without triangles or with indices out of range.
    const Buffers& Get(const MeshView& mesh);
    // Called once per drawn frame: forgets meshes unused for UnusedFramesBeforeRelease.
    void EndFrame();
    void Clear();

private:
    static constexpr std::uint64_t UnusedFramesBeforeRelease = 120;

    struct Entry {
        Buffers buffers;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        std::weak_ptr<const void> owner;
        std::uint64_t lastUsedFrame = 0;
    };
    static void Upload(const MeshView& mesh, Entry& entry);
    static void Release(Entry& entry);

    std::unordered_map<const void*, Entry> entries;
    std::uint64_t frame = 0;
};

}  // namespace Engine
