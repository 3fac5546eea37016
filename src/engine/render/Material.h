#pragma once

#include "engine/core/FieldKind.h"
#include "engine/core/Math.h"

#include <string>

namespace Engine {

// How a surface looks: a base colour, optionally multiplied by a texture from the content
// folder, and how glossy it is. Written in scene files as
//     {"color": [0.9, 0.3, 0.1], "texture": "textures/stripes.png", "textureScale": 2,
//      "smoothness": 0.6, "markings": true}
// with every member optional.
struct Material {
    Color color{1.0f};
    std::string texture;  // content path; empty for none
    // The span of one repeat of the texture: in texture coordinates on meshes that have them
    // (generated track pieces and boxes carry theirs in world units, a sphere 0 … 1 round it),
    // in world units where the texture is projected onto a mesh without them.
    float textureScale = 4.0f;
    float smoothness = 0.3f;  // 0 matte … 1 mirror-like highlight
    // Light the surface gives off itself (added after lighting), for glowing markers.
    Color emission{0.0f, 0.0f, 0.0f, 1.0f};
    // The texture carries meaning rather than detail (a ball's markings show it rolling), so
    // it is drawn at every graphics quality.
    bool markings = false;
};

template <>
struct FieldKind<Material> {
    static void Read(const nlohmann::json& value, Material& out, FieldContext& context);
};

}  // namespace Engine
