#pragma once

#include "engine/core/FieldKind.h"
#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

enum class MeshShape : std::int32_t {
    // Swept along a path: a closed ring of walls, the inside facing the path.
    Tube = 0,
    // Swept along a path: the lower arc of a tube, open upwards.
    HalfPipe = 1,
    // A wedge whose top slopes from its full height at -z down to its bottom at +z.
    Ramp = 2,
    Box = 3,
    Sphere = 4,
    // Upright along y, with caps.
    Cylinder = 5,
};

// The parameters a scene file gives for generated geometry. The shapes face outwards except the
// tube and the half-pipe, whose insides are the track. Every shape is centred on the object's
// origin; swept shapes follow their path in the object's space.
struct MeshDescription {
    MeshShape shape = MeshShape::Box;

    // Tube and half-pipe.
    std::vector<Vector3> path;  // at least two points (three when closed), each distinct from
                                // the one before
    bool closed = false;        // the last point joins the first
    int subdivisions = 1;       // samples per path segment; above 1 the path is a smooth curve
                                // through its points
    float arcDegrees = 180.0f;  // half-pipe: the arc of the cross-section, centred on the bottom

    // Tube, half-pipe, sphere, cylinder.
    float radius = 1.0f;
    int sides = 16;  // facets around the cross-section (the arc, for a half-pipe)

    // Sphere: bands from pole to pole.
    int rings = 8;
    // Cylinder.
    float height = 1.0f;
    // Box and ramp: width (x), height (y), length (z).
    Vector3 size{1.0f};
};

// What makes a description unusable ("radius: must be above 0, is -1"), or empty when it is
// fine. Scene files are checked with it as they load; GenerateMesh refuses what it names.
std::string FindMeshProblem(const MeshDescription& description);

// {"shape": "tube" | "halfPipe" | "ramp" | "box" | "sphere" | "cylinder", ...parameters}; keys
// that do not apply to the shape are refused.
template <>
struct FieldKind<MeshDescription> {
    static void Read(const nlohmann::json& value, MeshDescription& out, FieldContext& context);
};

}  // namespace Engine
