/*
 * Reads a material from a JSON object, sending each member to the reader for its type and checking
 * ranges where a number has them.
 */
#include "engine/render/Material.h"

namespace Engine {

void FieldKind<Material>::Read(const nlohmann::json& value, Material& out, FieldContext& context) {
    if (!value.is_object()) ThrowExpected("a material object", value);
    // Starts from the defaults, so a member left out gets its default and not what out held
    // before. As out is assigned last, a failure leaves it untouched.
    Material material;
    for (const auto& [key, member] : value.items()) {
        try {
            if (key == "color")
                FieldKind<Color>::Read(member, material.color, context);
            else if (key == "texture")
                FieldKind<std::string>::Read(member, material.texture, context);
            else if (key == "textureScale") {
                FieldKind<float>::Read(member, material.textureScale, context);
                if (!(material.textureScale > 0.0f)) throw FieldError("must be above 0");
            } else if (key == "smoothness") {
                FieldKind<float>::Read(member, material.smoothness, context);
                if (material.smoothness < 0.0f || material.smoothness > 1.0f)
                    throw FieldError("must lie within 0 … 1");
            } else if (key == "emission")
                FieldKind<Color>::Read(member, material.emission, context);
            else if (key == "markings")
                FieldKind<bool>::Read(member, material.markings, context);
            else
                throw FieldError("unknown member");
        } catch (const FieldError& error) {
            // Puts the member's name in front of the reason: a textureScale of 0 reads
            // "textureScale: must be above 0", and a misspelt member is named as unknown.
            throw FieldError(key + ": " + error.what());
        }
    }
    out = std::move(material);
}

}  // namespace Engine
