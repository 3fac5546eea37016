#pragma once

#include <epoxy/gl.h>
#include <glm/vec3.hpp>

#include <filesystem>
#include <string>
#include <unordered_map>

namespace Engine {

class Content;

// Textures by content path, decoded (PNG, JPEG and the other formats stb_image reads) and
// uploaded once, as sRGB, so that the shaders sample linear colours. A file that is missing or
// cannot be decoded is reported once in the log and drawn as plain white, so the surface keeps its
// material colour.
class TextureCache {
public:
    explicit TextureCache(const Content& content) : content(&content) {}
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    // 0 when the texture cannot be used.
    GLuint Get(const std::string& path);
    // The texture's mean linear colour, what a surface shows in its place when textures are
    // left out; white when it cannot be used.
    glm::vec3 MeanColor(const std::string& path);

private:
    struct Entry {
        GLuint texture = 0;
        glm::vec3 mean{1.0f};
    };
    const Entry& Load(const std::string& path);

    const Content* content;
    std::unordered_map<std::string, Entry> textures;
};

}  // namespace Engine
