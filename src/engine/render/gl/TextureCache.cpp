/*
 * Turns a content path into a GL texture and a mean colour. Both getters go through Load, which
 * does the work on the first request for a path and answers later ones from the map, failures
 * included. A first request may upload, so it needs a current GL context and changes the 2D
 * texture binding.
 */
#include "engine/render/gl/TextureCache.h"

#include "engine/core/Content.h"

#include <spdlog/spdlog.h>
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace Engine {

namespace {

// Averaged in linear light, as the shaders sample the sRGB texels.
glm::vec3 MeanLinearColor(const stbi_uc* rgba, std::size_t pixelCount) {
    // Built once, on the first call. The 2.2 power is close to the sRGB curve: byte 128 becomes
    // about 0.22, not 0.5.
    static const std::array<double, 256> linear = [] {
        std::array<double, 256> table{};
        for (std::size_t i = 0; i < table.size(); ++i)
            table[i] = std::pow(static_cast<double>(i) / 255.0, 2.2);
        return table;
    }();
    // Without pixels the division below would be 0 / 0, so the answer is white.
    if (pixelCount == 0) return glm::vec3(1.0f);
    double sum[3] = {0.0, 0.0, 0.0};
    // Alpha is skipped, so transparent pixels weigh as much as opaque ones.
    for (std::size_t i = 0; i < pixelCount; ++i)
        for (int channel = 0; channel < 3; ++channel) sum[channel] += linear[rgba[4 * i + channel]];
    const double count = static_cast<double>(pixelCount);
    return {static_cast<float>(sum[0] / count), static_cast<float>(sum[1] / count),
            static_cast<float>(sum[2] / count)};
}

}  // namespace

TextureCache::~TextureCache() {
    // Entries of failed loads hold 0 and have nothing to delete.
    for (auto& [path, entry] : textures)
        if (entry.texture) glDeleteTextures(1, &entry.texture);
}

GLuint TextureCache::Get(const std::string& path) {
    return Load(path).texture;
}

glm::vec3 TextureCache::MeanColor(const std::string& path) {
    return Load(path).mean;
}

const TextureCache::Entry& TextureCache::Load(const std::string& path) {
    if (const auto found = textures.find(path); found != textures.end()) return found->second;
    // The entry goes in before anything can fail, so an early return leaves texture 0 and white
    // behind and the file is not tried again. References to unordered_map elements survive
    // rehashing, so the returned one stays valid as more textures load.
    Entry& entry = textures[path];
    const std::optional<std::string> bytes = content->ReadFile(path);
    if (!bytes) {
        spdlog::warn("texture \"{}\" cannot be read", path);
        return entry;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument, 4, makes stb_image deliver RGBA whatever the file holds; channels only
    // receives the file's own count and is not used.
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                              static_cast<int>(bytes->size()), &width, &height, &channels, 4),
        stbi_image_free);
    if (!pixels) {
        spdlog::warn("texture \"{}\" cannot be decoded: {}", path, stbi_failure_reason());
        return entry;
    }
    entry.mean = MeanLinearColor(pixels.get(), static_cast<std::size_t>(width) * height);
    // Files store the top row first; texture coordinates start at the bottom.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    // Rows are swapped in place from both ends. With height 5, rows 0 and 4 and rows 1 and 3
    // change places, and row 2 stays.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels.get() + top * rowBytes, pixels.get() + (top + 1) * rowBytes,
                         pixels.get() + bottom * rowBytes);
    glGenTextures(1, &entry.texture);
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    // The sRGB format makes the GPU convert colours to linear when sampling; alpha stays as it is.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.get());
    glGenerateMipmap(GL_TEXTURE_2D);
    // One mipmap level per sample: blending two levels doubles what a software renderer reads.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return entry;
}

}  // namespace Engine
