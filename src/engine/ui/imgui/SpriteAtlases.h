#pragma once

#include <epoxy/gl.h>
#include <imgui.h>

#include <map>
#include <optional>
#include <string>

namespace Engine {

class Content;
class TextureCache;

// One named picture inside an atlas texture, with its texture coordinates as Dear ImGui takes
// them (top left, bottom right).
struct Sprite {
    GLuint texture = 0;
    ImVec2 uvMin{0.0f, 0.0f};
    ImVec2 uvMax{1.0f, 1.0f};
};

// Sprite atlases: content/atlases/<name>.json lists its texture and its sprites' pixel
// rectangles, measured from the picture's top left corner:
//     {"texture": "atlases/levels.png", "sprites": {"Level1": [0, 0, 256, 144], ...}}
// An atlas that is missing or malformed, and a sprite it does not hold, are logged once and
// drawn as a plain rectangle in the image's colour.
class SpriteAtlases {
public:
    SpriteAtlases(const Content& content, TextureCache& textures)
        : content(&content), textures(&textures) {}

    std::optional<Sprite> Find(const std::string& atlas, const std::string& sprite);

private:
    struct Atlas {
        bool valid = false;
        std::string texture;
        ImVec2 size{1.0f, 1.0f};  // of the texture, in pixels, once measured
        bool measured = false;
        std::map<std::string, ImVec4, std::less<>> sprites;  // x, y, width, height in pixels
        std::map<std::string, bool, std::less<>> reportedMissing;
    };
    Atlas& Load(const std::string& name);

    const Content* content;
    TextureCache* textures;
    std::map<std::string, Atlas, std::less<>> atlases;
};

}  // namespace Engine
