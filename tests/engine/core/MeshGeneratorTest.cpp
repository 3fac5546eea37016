/*
 * Checks generated meshes by their geometry instead of comparing them with stored data: triangle
 * counts, winding against normals, distance of walls from the path, and outer extents. Two small
 * helpers build descriptions with fixed dimensions, the tests adjust single fields, and
 * GenerateMesh turns the result into a mesh. The last test takes the other way in, reading
 * descriptions from JSON and matching the error text, and ends with a bad description handed
 * straight to GenerateMesh.
 */
#include "engine/core/MeshGenerator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Engine {
namespace {

// The expected numbers in the tests rest on the fixed values here: 8 sides give the factor 8 in
// the triangle counts, and radius 2 gives the wall distances. The path is taken by value and moved
// into the description.
MeshDescription Swept(MeshShape shape, std::vector<Vector3> path, bool closed = false) {
    MeshDescription description;
    description.shape = shape;
    description.path = std::move(path);
    description.closed = closed;
    description.radius = 2.0f;
    description.sides = 8;
    return description;
}

// The three sizes differ, so a generator that mixed up two axes would fail the extent test.
MeshDescription Solid(MeshShape shape) {
    MeshDescription description;
    description.shape = shape;
    description.size = {2.0f, 1.0f, 3.0f};
    return description;
}

// Every triangle faces where its vertices' normals point, and every normal has unit length.
void ExpectConsistent(const Mesh& mesh) {
    // The loop below uses one index for both arrays, so their sizes must match first. A failed
    // ASSERT leaves only this function; the caller goes on with its next case.
    ASSERT_EQ(mesh.positions.size(), mesh.normals.size());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (const Vector3& normal : mesh.normals) EXPECT_NEAR(glm::length(normal), 1.0f, 1e-5f);
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        // Comes before the first lookup, since an index past the end would read outside the
        // vectors. Checking against the positions covers the normals too, as their sizes are
        // equal.
        ASSERT_LT(std::max({a, b, c}), mesh.positions.size());
        // The cross product points to the side from which a, b, c run counter-clockwise. Its
        // length is twice the triangle's area, so zero means that corners coincide or lie on one
        // line.
        const Vector3 face = glm::cross(mesh.positions[b] - mesh.positions[a],
                                        mesh.positions[c] - mesh.positions[a]);
        ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << t / 3;
        // Only the sign of the dot product counts, so smooth shapes pass even though their vertex
        // normals lean away from the flat face.
        const Vector3 normals = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
        EXPECT_GT(glm::dot(face, normals), 0.0f) << "triangle " << t / 3 << " faces away";
    }
}

TEST(MeshGeneratorTest, ShapesHaveTheirTrianglesFacingTheirNormals) {
    struct Case {
        const char* name;
        MeshDescription description;
        std::size_t triangles;
    };
    MeshDescription sphere = Solid(MeshShape::Sphere);
    sphere.sides = 10;
    sphere.rings = 6;
    MeshDescription cylinder = Solid(MeshShape::Cylinder);
    cylinder.sides = 9;
    // Two path segments with 4 subdivisions each make 8 segments, hence 8 * 8 * 2 = 128 triangles.
    MeshDescription smooth = Swept(MeshShape::Tube, {{0, 0, 0}, {0, -1, 5}, {3, -2, 9}});
    smooth.subdivisions = 4;
    // A quarter arc keeps the half-pipe's count of 8 * 2, because the sides divide whatever arc is
    // asked for and not a full circle.
    MeshDescription quarter = Swept(MeshShape::HalfPipe, {{0, 0, 0}, {0, 0, 5}});
    quarter.arcDegrees = 90.0f;
    // Swept shapes have segments * sides * 2 triangles. Three points make 2 segments, while four
    // points of a closed path make 4, as the last joins the first. The sphere loses one triangle
    // per side at each pole: 10 * 6 * 2 - 2 * 10 = 100. The vertical tube starts straight down,
    // where a cross product with the up axis would be zero.
    const Case cases[] = {
        {"tube", Swept(MeshShape::Tube, {{0, 0, 0}, {0, -1, 5}, {3, -2, 9}}), 2 * 8 * 2},
        {"smooth tube", smooth, 8 * 8 * 2},
        {"closed tube",
         Swept(MeshShape::Tube, {{0, 0, 0}, {5, 0, 5}, {0, 0, 10}, {-5, 0, 5}}, true), 4 * 8 * 2},
        {"vertical tube", Swept(MeshShape::Tube, {{0, 0, 0}, {0, -5, 0}, {0, -5, 5}}), 2 * 8 * 2},
        {"half-pipe", Swept(MeshShape::HalfPipe, {{0, 0, 0}, {0, -1, 5}}), 8 * 2},
        {"quarter pipe", quarter, 8 * 2},
        {"box", Solid(MeshShape::Box), 12},
        {"ramp", Solid(MeshShape::Ramp), 8},
        {"sphere", sphere, 10 * 2 * (6 - 1)},
        {"cylinder", cylinder, 9 * 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh mesh = GenerateMesh(c.description);
        EXPECT_EQ(mesh.GetTriangleCount(), c.triangles);
        ExpectConsistent(mesh);
    }
}

TEST(MeshGeneratorTest, SweptWallsLieAtTheRadiusAndFaceThePath) {
    // The path lies on the z axis, so x and y of a vertex are its offset from the path. Dividing
    // the offset by the radius gives a unit vector, and a dot product of 1 then means the normal
    // points exactly at the path.
    const Mesh tube = GenerateMesh(Swept(MeshShape::Tube, {{0, 0, 0}, {0, 0, 10}}));
    for (std::size_t i = 0; i < tube.positions.size(); ++i) {
        const Vector3 offset{tube.positions[i].x, tube.positions[i].y, 0.0f};
        EXPECT_NEAR(glm::length(offset), 2.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(tube.normals[i], -offset / 2.0f), 1.0f, 1e-5f);
    }
    // The half-pipe is the lower half, open upwards, its rims level with the path.
    const Mesh pipe = GenerateMesh(Swept(MeshShape::HalfPipe, {{0, 3, 0}, {0, 3, 10}}));
    float lowest = 10.0f, highest = -10.0f;
    for (const Vector3& position : pipe.positions) {
        lowest = std::min(lowest, position.y);
        highest = std::max(highest, position.y);
    }
    // The path runs at height 3 with radius 2, so the bottom is at 3 - 2 = 1 and the rims are at
    // 3.
    EXPECT_NEAR(lowest, 1.0f, 1e-5f);
    EXPECT_NEAR(highest, 3.0f, 1e-5f);
}

TEST(MeshGeneratorTest, BoxesAndRampsFillTheirSize) {
    for (const MeshShape shape : {MeshShape::Box, MeshShape::Ramp}) {
        const Mesh mesh = GenerateMesh(Solid(shape));
        // Both start beyond the largest half size of 1.5, on opposite sides, so the first vertex
        // replaces them.
        Vector3 low{10.0f}, high{-10.0f};
        for (const Vector3& position : mesh.positions) {
            low = glm::min(low, position);
            high = glm::max(high, position);
        }
        // Exact comparison works because the halves of 2, 1 and 3 are all exact in a float.
        EXPECT_EQ(low, (Vector3{-1.0f, -0.5f, -1.5f}));
        EXPECT_EQ(high, (Vector3{1.0f, 0.5f, 1.5f}));
    }
    // The ramp's top slopes down towards +z.
    const Mesh ramp = GenerateMesh(Solid(MeshShape::Ramp));
    const auto slope = std::find_if(ramp.normals.begin(), ramp.normals.end(),
                                    [](Vector3 n) { return n.y > 0.0f && n.z > 0.0f; });
    ASSERT_NE(slope, ramp.normals.end());
    // The top falls by 1 over a length of 3, so its normal is in the ratio y : z = 3 : 1.
    EXPECT_NEAR(slope->z / slope->y, 1.0f / 3.0f, 1e-5f);
}

TEST(MeshGeneratorTest, DescriptionsAreCheckedWhenRead) {
    // Read needs a context, but no case here should reach it for a template or the registry. If
    // one did, the FieldError thrown here would not contain the expected text and the case would
    // fail.
    struct Reader final : FieldContext {
        GameObject* FindObject(std::string_view) const override { return nullptr; }
        Prefab LoadTemplate(std::string_view) override { throw FieldError("no templates"); }
        const ComponentRegistry& GetRegistry() const override { throw FieldError("no registry"); }
    } reader;
    struct Case {
        const char* json;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"radius": 1})", "shape: missing"},
        {R"({"shape": "cone"})", "shape: expected one of tube, halfPipe"},
        {R"({"shape": "tube", "radius": 1})", "path: a path needs at least 2 points, has 0"},
        {R"({"shape": "tube", "path": [[0,0,0],[0,0,1]], "closed": true})",
         "a closed path needs at least 3 points"},
        {R"({"shape": "tube", "path": [[0,0,0],[0,0,0]]})", "point 1 repeats the point before it"},
        {R"({"shape": "tube", "path": [[0,0,0],[0,0,1]], "sides": 2})",
         "sides: must be a whole number from 3 to 256, is 2"},
        {R"({"shape": "halfPipe", "path": [[0,0,0],[0,0,1]], "arcDegrees": 400})",
         "arcDegrees: must be above 0 and at most 360"},
        {R"({"shape": "sphere", "radius": 0})", "radius: must be above 0, is 0"},
        {R"({"shape": "box", "size": [1, -1, 1]})", "size: every part must be above 0"},
        {R"({"shape": "box", "path": [[0,0,0],[0,0,1]]})", "\"path\" does not apply to a box"},
        {R"({"shape": "box", "colour": 3})", "unknown key \"colour\" in a mesh"},
        {R"({"shape": "cylinder", "height": "tall"})", "height: expected a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        MeshDescription description;
        // Only FieldError is caught, so another exception type fails the test. ADD_FAILURE does
        // not throw, so the remaining cases still run after an accepted description.
        try {
            FieldKind<MeshDescription>::Read(nlohmann::json::parse(c.json), description, reader);
            ADD_FAILURE() << "accepted";
        } catch (const FieldError& error) {
            EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos) << error.what();
        }
    }
    // Descriptions built in code never pass through the reader, so GenerateMesh has to refuse them
    // itself, and with a different exception type.
    MeshDescription bad = Solid(MeshShape::Sphere);
    bad.rings = 1;
    EXPECT_THROW(GenerateMesh(bad), std::invalid_argument);
}

}  // namespace
}  // namespace Engine
