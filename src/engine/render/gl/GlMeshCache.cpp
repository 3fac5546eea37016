/*
 * Keeps uploaded vertex and index buffers for meshes, keyed by the address of the geometry's
 * owner. Get checks the mesh, uploads it on first use or when the address now belongs to other
 * geometry, and stamps the entry with the current frame. EndFrame advances that count and releases
 * stale entries. Uploading and releasing call GL, so they need the context current, in the
 * destructor too.
 */
#include "engine/render/gl/GlMeshCache.h"

#include <algorithm>
#include <vector>

namespace Engine {

namespace {

// The interleaved layout of the vertex buffer; the attribute pointers in Upload take their stride
// and offsets from it.
struct Vertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

// Later code indexes positions unchecked, so a mesh must pass this before it reaches Upload.
bool IndicesValid(const MeshView& mesh) {
    return mesh.indices.size() % 3 == 0 &&
           std::all_of(mesh.indices.begin(), mesh.indices.end(),
                       [&](std::uint32_t index) { return index < mesh.positions.size(); });
}

// Meshes without normals get flat ones: each triangle gets its own three vertices.
std::vector<Vertex> FlatVertices(const MeshView& mesh, std::vector<std::uint32_t>& indices) {
    std::vector<Vertex> vertices;
    // One vertex per index: a cube of 12 triangles becomes 36 vertices, and the new indices simply
    // count up.
    vertices.reserve(mesh.indices.size());
    indices.clear();
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vector3 a = mesh.positions[mesh.indices[i]];
        const Vector3 b = mesh.positions[mesh.indices[i + 1]];
        const Vector3 c = mesh.positions[mesh.indices[i + 2]];
        // The winding order decides which way the normal points.
        const Vector3 normal = Normalized(glm::cross(b - a, c - a));
        for (std::size_t k = 0; k < 3; ++k) {
            const std::uint32_t source = mesh.indices[i + k];
            const Vector2 uv = source < mesh.uvs.size() ? mesh.uvs[source] : Vector2(0.0f);
            indices.push_back(static_cast<std::uint32_t>(vertices.size()));
            vertices.push_back({mesh.positions[source], normal, uv});
        }
    }
    return vertices;
}

}  // namespace

GlMeshCache::~GlMeshCache() {
    Clear();
}

const GlMeshCache::Buffers& GlMeshCache::Get(const MeshView& mesh) {
    // Static, so that the reference returned for an undrawable mesh stays valid after the call.
    static const Buffers none{};
    if (!mesh.owner || mesh.indices.empty() || !IndicesValid(mesh)) return none;
    // Creates an empty entry for an unknown owner; its zero vertexArray then triggers the upload.
    // Map growth does not move entries, so a returned reference holds until the entry is erased.
    Entry& entry = entries[mesh.owner.get()];
    // A new geometry may have been given the address of one freed since.
    const bool sameOwner =
        !entry.owner.owner_before(mesh.owner) && !mesh.owner.owner_before(entry.owner);
    if (entry.buffers.vertexArray == 0 || entry.owner.expired() || !sameOwner) {
        Release(entry);
        Upload(mesh, entry);
    }
    entry.lastUsedFrame = frame;
    return entry.buffers;
}

void GlMeshCache::EndFrame() {
    ++frame;
    for (auto it = entries.begin(); it != entries.end();) {
        // A mesh last used at frame 10 is kept while the count is at most 130 and released when it
        // reaches 131.
        if (it->second.owner.expired() ||
            frame - it->second.lastUsedFrame > UnusedFramesBeforeRelease) {
            Release(it->second);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

void GlMeshCache::Clear() {
    for (auto& [identity, entry] : entries) Release(entry);
    entries.clear();
}

void GlMeshCache::Upload(const MeshView& mesh, Entry& entry) {
    std::vector<std::uint32_t> indices;
    std::vector<Vertex> vertices;
    // Normals are used only when there is one per position; otherwise flat ones are made.
    if (mesh.normals.size() == mesh.positions.size()) {
        indices.assign(mesh.indices.begin(), mesh.indices.end());
        vertices.reserve(mesh.positions.size());
        for (std::size_t i = 0; i < mesh.positions.size(); ++i)
            vertices.push_back({mesh.positions[i], mesh.normals[i],
                                i < mesh.uvs.size() ? mesh.uvs[i] : Vector2(0.0f)});
    } else {
        vertices = FlatVertices(mesh, indices);
    }

    glGenVertexArrays(1, &entry.buffers.vertexArray);
    glGenBuffers(1, &entry.vertexBuffer);
    glGenBuffers(1, &entry.indexBuffer);
    glBindVertexArray(entry.buffers.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be made while the array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glBindVertexArray(0);

    entry.buffers.indexCount = static_cast<GLsizei>(indices.size());
    // Get has ruled out empty and out-of-range indices, so at least one vertex exists here.
    entry.buffers.boundsMin = entry.buffers.boundsMax = vertices.front().position;
    for (const Vertex& vertex : vertices) {
        entry.buffers.boundsMin = glm::min(entry.buffers.boundsMin, vertex.position);
        entry.buffers.boundsMax = glm::max(entry.buffers.boundsMax, vertex.position);
    }
    // Held weakly, so the cache does not keep geometry alive.
    entry.owner = mesh.owner;
}

void GlMeshCache::Release(Entry& entry) {
    if (entry.buffers.vertexArray) glDeleteVertexArrays(1, &entry.buffers.vertexArray);
    if (entry.vertexBuffer) glDeleteBuffers(1, &entry.vertexBuffer);
    if (entry.indexBuffer) glDeleteBuffers(1, &entry.indexBuffer);
    // Zeroed names make a second release harmless and let Upload fill the entry again.
    entry.buffers = {};
    entry.vertexBuffer = entry.indexBuffer = 0;
}

}  // namespace Engine
