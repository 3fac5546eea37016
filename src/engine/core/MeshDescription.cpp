/*
 * Reads a mesh description from JSON and decides whether its numbers can be turned into geometry.
 * Read finds the shape first, then looks up each other key in the Parameters table, which says
 * which shapes take it and how its value is stored, and finally passes the whole to
 * FindMeshProblem. That check can also be called alone and returns a message instead of throwing;
 * Read turns the message into a FieldError.
 */
#include "engine/core/MeshDescription.h"

#include <fmt/format.h>

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {

namespace {

// Bounds that keep a mistyped number from asking for millions of triangles.
constexpr int MostSides = 256;
constexpr int MostSubdivisions = 64;
constexpr int MostRings = 256;
constexpr std::size_t MostPathPoints = 10'000;
constexpr float ShortestPathSegment = 1e-4f;

const EnumNames<MeshShape> ShapeNames{
    {"tube", MeshShape::Tube}, {"halfPipe", MeshShape::HalfPipe}, {"ramp", MeshShape::Ramp},
    {"box", MeshShape::Box},   {"sphere", MeshShape::Sphere},     {"cylinder", MeshShape::Cylinder},
};

const std::string& ShapeName(MeshShape shape) {
    for (const auto& [name, value] : ShapeNames)
        if (value == shape) return name;
    throw std::invalid_argument("not a mesh shape");
}

// One bit per shape, so that a set of shapes fits in an unsigned: Sphere is 4 and gives 1 << 4 =
// 16. Enum values must stay below the bit width of unsigned.
constexpr unsigned Bit(MeshShape shape) {
    return 1u << static_cast<unsigned>(shape);
}
constexpr unsigned Swept = Bit(MeshShape::Tube) | Bit(MeshShape::HalfPipe);
constexpr unsigned Round = Swept | Bit(MeshShape::Sphere) | Bit(MeshShape::Cylinder);
constexpr unsigned Boxy = Bit(MeshShape::Box) | Bit(MeshShape::Ramp);

// Taking the member as a template argument gives each field its own plain function, so the table
// can hold pointers of one signature for fields of different types.
template <auto Member>
void ReadInto(const nlohmann::json& value, MeshDescription& out, FieldContext& context) {
    using Value = std::remove_reference_t<decltype(out.*Member)>;
    if constexpr (std::is_same_v<Value, int>) {
        std::int32_t number = 0;
        FieldKind<std::int32_t>::Read(value, number, context);
        out.*Member = number;
    } else {
        FieldKind<Value>::Read(value, out.*Member, context);
    }
}

// One key of a mesh description: the shapes it applies to and how it is read.
struct Parameter {
    std::string_view key;
    unsigned shapes;
    void (*read)(const nlohmann::json&, MeshDescription&, FieldContext&);
};

// A key without a row here is refused as unknown, so a new field needs one, and the array size
// must grow with it.
const std::array<Parameter, 9> Parameters{{
    {"path", Swept, &ReadInto<&MeshDescription::path>},
    {"closed", Swept, &ReadInto<&MeshDescription::closed>},
    {"subdivisions", Swept, &ReadInto<&MeshDescription::subdivisions>},
    {"arcDegrees", Bit(MeshShape::HalfPipe), &ReadInto<&MeshDescription::arcDegrees>},
    {"radius", Round, &ReadInto<&MeshDescription::radius>},
    {"sides", Round, &ReadInto<&MeshDescription::sides>},
    {"rings", Bit(MeshShape::Sphere), &ReadInto<&MeshDescription::rings>},
    {"height", Bit(MeshShape::Cylinder), &ReadInto<&MeshDescription::height>},
    {"size", Boxy, &ReadInto<&MeshDescription::size>},
}};

std::string CheckCount(std::string_view key, int count, int least, int most) {
    if (count >= least && count <= most) return {};
    return fmt::format("{}: must be a whole number from {} to {}, is {}", key, least, most, count);
}

std::string CheckPath(const MeshDescription& description) {
    const std::vector<Vector3>& path = description.path;
    const std::size_t least = description.closed ? 3 : 2;
    if (path.size() < least)
        return fmt::format("path: a {}path needs at least {} points, has {}",
                           description.closed ? "closed " : "", least, path.size());
    if (path.size() > MostPathPoints)
        return fmt::format("path: at most {} points, has {}", MostPathPoints, path.size());
    // A closed path has one more segment, from the last point to the first. With 4 points i runs
    // to 4, and 4 % 4 = 0 compares path[3] with path[0]; an open path stops at i = 3. The size
    // check above keeps the subtraction from wrapping below zero.
    const std::size_t segments = description.closed ? path.size() : path.size() - 1;
    for (std::size_t i = 1; i <= segments; ++i)
        if (glm::distance(path[i - 1], path[i % path.size()]) < ShortestPathSegment)
            return fmt::format("path: point {} repeats the point before it", i % path.size());
    return {};
}

}  // namespace

// Returns the first problem found and looks only at the fields the shape uses, so a box with a
// radius of 0 passes.
std::string FindMeshProblem(const MeshDescription& description) {
    const unsigned shape = Bit(description.shape);
    if (shape & Swept) {
        if (std::string problem = CheckPath(description); !problem.empty()) return problem;
        if (std::string problem =
                CheckCount("subdivisions", description.subdivisions, 1, MostSubdivisions);
            !problem.empty())
            return problem;
    }
    // Written as a negated range so that NaN, for which these comparisons are false, is refused
    // too; the checks of radius, height and size do the same.
    if ((shape & Bit(MeshShape::HalfPipe)) &&
        !(description.arcDegrees > 0.0f && description.arcDegrees <= 360.0f))
        return fmt::format("arcDegrees: must be above 0 and at most 360, is {}",
                           description.arcDegrees);
    if (shape & Round) {
        if (!(description.radius > 0.0f))
            return fmt::format("radius: must be above 0, is {}", description.radius);
        if (std::string problem = CheckCount("sides", description.sides, 3, MostSides);
            !problem.empty())
            return problem;
    }
    if (shape & Bit(MeshShape::Sphere))
        if (std::string problem = CheckCount("rings", description.rings, 2, MostRings);
            !problem.empty())
            return problem;
    if ((shape & Bit(MeshShape::Cylinder)) && !(description.height > 0.0f))
        return fmt::format("height: must be above 0, is {}", description.height);
    if ((shape & Boxy) &&
        !(description.size.x > 0.0f && description.size.y > 0.0f && description.size.z > 0.0f))
        return fmt::format("size: every part must be above 0, is [{}, {}, {}]", description.size.x,
                           description.size.y, description.size.z);
    return {};
}

void FieldKind<MeshDescription>::Read(const nlohmann::json& value, MeshDescription& out,
                                      FieldContext& context) {
    if (!value.is_object()) ThrowExpected("a mesh {\"shape\": NAME, ...}", value);
    MeshDescription description;
    // The shape must be known before the loop, as the keys that are allowed depend on it and may
    // come before it.
    const auto shape = value.find("shape");
    if (shape == value.end()) throw FieldError("shape: missing");
    try {
        ReadEnum(*shape, description.shape, ShapeNames);
    } catch (const FieldError& error) {
        throw FieldError(std::string("shape: ") + error.what());
    }
    for (const auto& [key, part] : value.items()) {
        if (key == "shape") continue;
        const Parameter* parameter = nullptr;
        for (const Parameter& candidate : Parameters)
            if (candidate.key == key) parameter = &candidate;
        if (!parameter) throw FieldError("unknown key \"" + key + "\" in a mesh");
        if (!(parameter->shapes & Bit(description.shape)))
            throw FieldError("\"" + key + "\" does not apply to a " + ShapeName(description.shape));
        try {
            parameter->read(part, description, context);
        } catch (const FieldError& error) {
            throw FieldError(key + ": " + error.what());
        }
    }
    // Checked only after all keys are read, because limits depend on other fields: closed raises
    // the least number of path points from 2 to 3.
    if (std::string problem = FindMeshProblem(description); !problem.empty())
        throw FieldError(problem);
    // Assigned last, so a failed read leaves out untouched; keys that were not given take their
    // defaults rather than out's earlier values.
    out = std::move(description);
}

}  // namespace Engine
