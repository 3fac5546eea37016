/*
 * Looks up named sprites in atlases that are read on first use and kept from then on. Find loads
 * the description, gets the texture from the cache, measures it once and turns the pixel rectangle
 * into texture coordinates. A result of nullopt covers a bad atlas, an unknown sprite and a
 * texture that is not available. Measuring makes OpenGL calls, so Find needs a current context.
 */
#include "engine/ui/imgui/SpriteAtlases.h"

#include "engine/core/Content.h"
#include "engine/render/gl/TextureCache.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <stdexcept>

namespace Engine {

namespace {

ImVec4 ReadRectangle(const nlohmann::json& value) {
    if (!value.is_array() || value.size() != 4)
        throw std::runtime_error("a sprite is [x, y, width, height]");
    ImVec4 rect;
    // The width and height travel in z and w.
    rect.x = value.at(0).get<float>();
    rect.y = value.at(1).get<float>();
    rect.z = value.at(2).get<float>();
    rect.w = value.at(3).get<float>();
    if (rect.x < 0 || rect.y < 0 || rect.z <= 0 || rect.w <= 0)
        throw std::runtime_error("a sprite needs a place and a size above 0");
    return rect;
}

}  // namespace

SpriteAtlases::Atlas& SpriteAtlases::Load(const std::string& name) {
    if (const auto found = atlases.find(name); found != atlases.end()) return found->second;
    // The entry is made before the file is read, so a failed atlas stays in the map as not valid
    // and is neither read nor logged again. References to map entries survive later insertions.
    Atlas& atlas = atlases[name];
    const std::string file = "atlases/" + name + ".json";
    try {
        const std::optional<std::string> text = content->ReadFile(file);
        if (!text) throw std::runtime_error("no such file");
        const nlohmann::json json = nlohmann::json::parse(*text);
        atlas.texture = json.at("texture").get<std::string>();
        for (const auto& [sprite, rect] : json.at("sprites").items())
            atlas.sprites.emplace(sprite, ReadRectangle(rect));
        // Set last, once every sprite has been read; one bad rectangle rejects the whole atlas.
        atlas.valid = true;
    } catch (const std::exception& error) {
        spdlog::error("sprite atlas {} cannot be used: {}", file, error.what());
        atlas.sprites.clear();
    }
    return atlas;
}

std::optional<Sprite> SpriteAtlases::Find(const std::string& atlasName,
                                          const std::string& spriteName) {
    Atlas& atlas = Load(atlasName);
    if (!atlas.valid) return std::nullopt;
    const auto found = atlas.sprites.find(spriteName);
    if (found == atlas.sprites.end()) {
        // Indexing adds a false entry on the first miss, so each missing name is warned about once
        // per atlas.
        if (!atlas.reportedMissing[spriteName])
            spdlog::warn("sprite atlas {} has no sprite \"{}\"", atlasName, spriteName);
        atlas.reportedMissing[spriteName] = true;
        return std::nullopt;
    }
    const GLuint texture = textures->Get(atlas.texture);
    if (!texture) return std::nullopt;
    if (!atlas.measured) {
        GLint width = 1;
        GLint height = 1;
        // This leaves the texture bound to the active texture unit.
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        atlas.size = {static_cast<float>(width), static_cast<float>(height)};
        atlas.measured = true;
    }
    // The texture is stored bottom row first, so texture rows count from the bottom.
    const ImVec4& rect = found->second;
    Sprite sprite;
    sprite.texture = texture;
    // Flips y from top-down pixels to bottom-up texture rows. In a 512 by 256 texture, the sprite
    // [0, 0, 256, 144] gets uvMin (0, 1) and uvMax (0.5, 0.4375).
    sprite.uvMin = {rect.x / atlas.size.x, 1.0f - rect.y / atlas.size.y};
    sprite.uvMax = {(rect.x + rect.z) / atlas.size.x, 1.0f - (rect.y + rect.w) / atlas.size.y};
    return sprite;
}

}  // namespace Engine
