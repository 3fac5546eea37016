#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace Engine {

// An indexed triangle mesh in its object's space, shared by rendering and collision.
// Triangle (a, b, c) faces the side that cross(b - a, c - a) points to, the side its vertex
// normals point to: clockwise when seen from the front in the engine's left-handed frame (a
// renderer that mirrors z into GL's frame sees the same triangle counter-clockwise).
struct Mesh {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;        // one per position, unit length
    std::vector<Vector2> uvs;            // one per position, or none: the shape has no texture map
    std::vector<std::uint32_t> indices;  // three per triangle

    std::size_t GetTriangleCount() const { return indices.size() / 3; }
};

}  // namespace Engine
