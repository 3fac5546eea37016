/*
 * Guards material values, whether set from code or read from JSON. Both ways share
 * CheckPhysicMaterial; the reader turns its exception into a FieldError so that bad values fail
 * like other field errors.
 */
#include "engine/physics/PhysicMaterial.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace Engine {

void CheckPhysicMaterial(const PhysicMaterial& material) {
    if (!(material.friction >= 0.0f) || !std::isfinite(material.friction))
        throw std::invalid_argument(
            fmt::format("friction must be 0 or more, is {}", material.friction));
    // The upper bound already refuses infinity, and the negation refuses NaN, so no separate
    // finite check is needed.
    if (!(material.bounciness >= 0.0f && material.bounciness <= 1.0f))
        throw std::invalid_argument(
            fmt::format("bounciness must be from 0 to 1, is {}", material.bounciness));
}

void FieldKind<PhysicMaterial>::Read(const nlohmann::json& value, PhysicMaterial& out,
                                     FieldContext& context) {
    if (!value.is_object()) ThrowExpected("{\"friction\": F, \"bounciness\": B}", value);
    // Starts from the defaults, which stay for keys left out. Working on a local copy leaves `out`
    // untouched when anything below throws.
    PhysicMaterial material;
    for (const auto& item : value.items())
        if (item.key() != "friction" && item.key() != "bounciness")
            throw FieldError("unknown key \"" + item.key() + "\" in a material");
    if (value.contains("friction")) ReadMember(value, "friction", material.friction, context);
    if (value.contains("bounciness")) ReadMember(value, "bounciness", material.bounciness, context);
    try {
        CheckPhysicMaterial(material);
    } catch (const std::invalid_argument& error) {
        throw FieldError(error.what());
    }
    out = material;
}

}  // namespace Engine
