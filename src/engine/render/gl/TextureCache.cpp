#include "engine/render/gl/TextureCache.h"

#include "engine/core/Content.h"

#include <spdlog/spdlog.h>
#include <stb_image.h>

#include <algorithm>
#include <memory>

namespace Engine {

TextureCache::~TextureCache() {
    for (auto& [path, texture] : textures)
        if (texture) glDeleteTextures(1, &texture);
}

GLuint TextureCache::Get(const std::string& path) {
    if (const auto found = textures.find(path); found != textures.end()) return found->second;
    GLuint& texture = textures[path];
    const std::optional<std::string> bytes = content->ReadFile(path);
    if (!bytes) {
        spdlog::warn("texture \"{}\" cannot be read", path);
        return texture;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                              static_cast<int>(bytes->size()), &width, &height, &channels, 4),
        stbi_image_free);
    if (!pixels) {
        spdlog::warn("texture \"{}\" cannot be decoded: {}", path, stbi_failure_reason());
        return texture;
    }
    // Files store the top row first; texture coordinates start at the bottom.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels.get() + top * rowBytes, pixels.get() + (top + 1) * rowBytes,
                         pixels.get() + bottom * rowBytes);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.get());
    glGenerateMipmap(GL_TEXTURE_2D);
    // One mipmap level per sample: blending two levels doubles what a software renderer reads.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return texture;
}

}  // namespace Engine
