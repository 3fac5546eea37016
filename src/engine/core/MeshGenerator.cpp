#include "engine/core/MeshGenerator.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <stdexcept>
#include <string>

namespace Engine {

namespace {

// Below this a cross product carries no direction worth trusting.
constexpr float SmallestFrameLength = 1e-4f;

std::uint32_t AddVertex(Mesh& mesh, Vector3 position, Vector3 normal) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal);
    return static_cast<std::uint32_t>(mesh.positions.size() - 1);
}

void AddTriangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// A flat quad centred on `center` spanning ±u and ±v; cross(u, v) points to its front.
// Its texture coordinates run along u and v in the mesh's units.
void AddQuad(Mesh& mesh, Vector3 center, Vector3 u, Vector3 v) {
    const Vector3 normal = glm::normalize(glm::cross(u, v));
    const std::uint32_t a = AddVertex(mesh, center - u - v, normal);
    const std::uint32_t b = AddVertex(mesh, center + u - v, normal);
    const std::uint32_t c = AddVertex(mesh, center + u + v, normal);
    const std::uint32_t d = AddVertex(mesh, center - u + v, normal);
    const float width = 2.0f * glm::length(u);
    const float height = 2.0f * glm::length(v);
    mesh.uvs.insert(mesh.uvs.end(), {{0.0f, 0.0f}, {width, 0.0f}, {width, height}, {0.0f, height}});
    AddTriangle(mesh, a, b, c);
    AddTriangle(mesh, a, c, d);
}

// A flat triangle facing the side cross(b - a, c - a) points to.
void AddFlatTriangle(Mesh& mesh, Vector3 a, Vector3 b, Vector3 c) {
    const Vector3 normal = glm::normalize(glm::cross(b - a, c - a));
    AddTriangle(mesh, AddVertex(mesh, a, normal), AddVertex(mesh, b, normal),
                AddVertex(mesh, c, normal));
}

Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

// The points the surface is swept through: the path itself, or a Catmull-Rom curve through it
// with `subdivisions` samples per segment. A closed path's last sample joins its first.
std::vector<Vector3> SamplePath(const MeshDescription& description) {
    const std::vector<Vector3>& path = description.path;
    const int count = static_cast<int>(path.size());
    if (description.subdivisions == 1) return path;
    const auto point = [&](int i) {
        if (description.closed) return path[static_cast<std::size_t>((i % count + count) % count)];
        // Open ends continue straight, so the curve leaves its end points along the path.
        if (i < 0) return 2.0f * path.front() - path[1];
        if (i >= count) return 2.0f * path.back() - path[path.size() - 2];
        return path[static_cast<std::size_t>(i)];
    };
    const int segments = description.closed ? count : count - 1;
    std::vector<Vector3> samples;
    for (int segment = 0; segment < segments; ++segment)
        for (int step = 0; step < description.subdivisions; ++step)
            samples.push_back(CatmullRom(
                point(segment - 1), point(segment), point(segment + 1), point(segment + 2),
                static_cast<float>(step) / static_cast<float>(description.subdivisions)));
    if (!description.closed) samples.push_back(path.back());
    return samples;
}

// Cross-section axes at each sample: `right` level where the path allows, `up` = tangent ×
// right. Where the path runs straight up or down the previous right is carried on.
struct Frame {
    Vector3 right;
    Vector3 up;
};

std::vector<Frame> PathFrames(const std::vector<Vector3>& samples, bool closed) {
    const std::size_t count = samples.size();
    std::vector<Frame> frames(count);
    Vector3 lastRight = RightVector;
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3 next = i + 1 < count ? samples[i + 1] : closed ? samples[0] : samples[i];
        const Vector3 previous = i > 0 ? samples[i - 1] : closed ? samples[count - 1] : samples[i];
        const Vector3 tangent = glm::normalize(next - previous);
        Vector3 right = glm::cross(UpVector, tangent);
        if (glm::length(right) < SmallestFrameLength)
            right = lastRight - tangent * glm::dot(lastRight, tangent);
        right = glm::normalize(right);
        frames[i] = {right, glm::cross(tangent, right)};
        lastRight = right;
    }
    return frames;
}

// A tube (the full circle) or a half-pipe (an arc centred on the bottom), facing the path.
Mesh Sweep(const MeshDescription& description, float arcRadians, bool fullCircle) {
    const std::vector<Vector3> samples = SamplePath(description);
    const std::vector<Frame> frames = PathFrames(samples, description.closed);
    const int sides = description.sides;
    const float firstAngle = 1.5f * glm::pi<float>() - 0.5f * arcRadians;
    // A full circle's last column would repeat its first; it shares the first's vertices.
    const int columns = fullCircle ? sides : sides + 1;
    Mesh mesh;
    // Texture coordinates in world units: u the way round from the bottom line (either way, so
    // that a full circle has no seam), v the way along the path.
    float along = 0.0f;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (i > 0) along += glm::length(samples[i] - samples[i - 1]);
        for (int k = 0; k < columns; ++k) {
            const float angle =
                firstAngle + arcRadians * static_cast<float>(k) / static_cast<float>(sides);
            const Vector3 outward =
                std::cos(angle) * frames[i].right + std::sin(angle) * frames[i].up;
            AddVertex(mesh, samples[i] + description.radius * outward, -outward);
            const float fromBottom = std::abs(angle - 1.5f * glm::pi<float>());
            mesh.uvs.push_back(
                {description.radius * std::min(fromBottom, glm::two_pi<float>() - fromBottom),
                 along});
        }
    }
    const auto vertex = [&](std::size_t sample, int column) {
        return static_cast<std::uint32_t>((sample % samples.size()) * columns + column % columns);
    };
    const std::size_t bands = description.closed ? samples.size() : samples.size() - 1;
    for (std::size_t i = 0; i < bands; ++i)
        for (int k = 0; k < sides; ++k) {
            AddTriangle(mesh, vertex(i, k), vertex(i + 1, k), vertex(i, k + 1));
            AddTriangle(mesh, vertex(i, k + 1), vertex(i + 1, k), vertex(i + 1, k + 1));
        }
    return mesh;
}

Mesh Box(Vector3 size) {
    const Vector3 half = 0.5f * size;
    const Vector3 x{half.x, 0.0f, 0.0f}, y{0.0f, half.y, 0.0f}, z{0.0f, 0.0f, half.z};
    Mesh mesh;
    AddQuad(mesh, x, y, z);
    AddQuad(mesh, -x, z, y);
    AddQuad(mesh, y, z, x);
    AddQuad(mesh, -y, x, z);
    AddQuad(mesh, z, x, y);
    AddQuad(mesh, -z, y, x);
    return mesh;
}

Mesh Ramp(Vector3 size) {
    const Vector3 half = 0.5f * size;
    const Vector3 x{half.x, 0.0f, 0.0f}, y{0.0f, half.y, 0.0f}, z{0.0f, 0.0f, half.z};
    Mesh mesh;
    AddQuad(mesh, -y, x, z);      // bottom
    AddQuad(mesh, -z, y, x);      // the tall end
    AddQuad(mesh, {}, z - y, x);  // the slope, from the tall end's top to the low end
    for (const float side : {1.0f, -1.0f}) {
        const Vector3 low = side * x - y - z, high = side * x + y - z, end = side * x - y + z;
        if (side > 0.0f)
            AddFlatTriangle(mesh, low, high, end);
        else
            AddFlatTriangle(mesh, low, end, high);
    }
    // Its end triangles have no texture coordinates: the whole ramp takes a projected texture.
    mesh.uvs.clear();
    return mesh;
}

Mesh Sphere(float radius, int sides, int rings) {
    Mesh mesh;
    const int columns = sides + 1;
    for (int r = 0; r <= rings; ++r) {
        const float polar = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s < columns; ++s) {
            const float around =
                glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(sides);
            const Vector3 normal{std::sin(polar) * std::cos(around), std::cos(polar),
                                 std::sin(polar) * std::sin(around)};
            AddVertex(mesh, radius * normal, normal);
            // Longitude and latitude: a texture wraps once around and spans pole to pole, so
            // that markings on a ball turn with it.
            mesh.uvs.push_back({static_cast<float>(s) / static_cast<float>(sides),
                                1.0f - static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    const auto vertex = [&](int ring, int side) {
        return static_cast<std::uint32_t>(ring * columns + side);
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < sides; ++s) {
            // The band next to each pole has one triangle per side; the other would be a point.
            if (r > 0) AddTriangle(mesh, vertex(r, s), vertex(r, s + 1), vertex(r + 1, s));
            if (r < rings - 1)
                AddTriangle(mesh, vertex(r, s + 1), vertex(r + 1, s + 1), vertex(r + 1, s));
        }
    return mesh;
}

Mesh Cylinder(float radius, float height, int sides) {
    Mesh mesh;
    const float halfHeight = 0.5f * height;
    const auto rim = [&](int side, float y) {
        const float around =
            glm::two_pi<float>() * static_cast<float>(side) / static_cast<float>(sides);
        return Vector3{radius * std::cos(around), y, radius * std::sin(around)};
    };
    for (int s = 0; s < sides; ++s) {
        const Vector3 bottom = rim(s, -halfHeight), nextBottom = rim(s + 1, -halfHeight);
        const Vector3 top = rim(s, halfHeight), nextTop = rim(s + 1, halfHeight);
        const Vector3 normal = glm::normalize(Vector3{bottom.x, 0.0f, bottom.z});
        const Vector3 nextNormal = glm::normalize(Vector3{nextBottom.x, 0.0f, nextBottom.z});
        const std::uint32_t a = AddVertex(mesh, bottom, normal);
        const std::uint32_t b = AddVertex(mesh, top, normal);
        const std::uint32_t c = AddVertex(mesh, nextBottom, nextNormal);
        const std::uint32_t d = AddVertex(mesh, nextTop, nextNormal);
        AddTriangle(mesh, a, b, c);
        AddTriangle(mesh, c, b, d);
        AddFlatTriangle(mesh, {0.0f, halfHeight, 0.0f}, nextTop, top);
        AddFlatTriangle(mesh, {0.0f, -halfHeight, 0.0f}, bottom, nextBottom);
    }
    return mesh;
}

}  // namespace

Mesh GenerateMesh(const MeshDescription& description) {
    if (std::string problem = FindMeshProblem(description); !problem.empty())
        throw std::invalid_argument(problem);
    switch (description.shape) {
        case MeshShape::Tube:
            return Sweep(description, glm::two_pi<float>(), true);
        case MeshShape::HalfPipe:
            return Sweep(description, glm::radians(description.arcDegrees),
                         description.arcDegrees >= 360.0f);
        case MeshShape::Ramp:
            return Ramp(description.size);
        case MeshShape::Box:
            return Box(description.size);
        case MeshShape::Sphere:
            return Sphere(description.radius, description.sides, description.rings);
        case MeshShape::Cylinder:
            return Cylinder(description.radius, description.height, description.sides);
    }
    throw std::invalid_argument("not a mesh shape");
}

}  // namespace Engine
