/*
 * Holds float pictures, writes them as 8-bit PNG and supplies the repeating noise they are painted
 * with. At and Fractal take picture coordinates, scale them to lattice cells and pass them to
 * Smooth, which blends the four surrounding Lattice values. Lattice is a pure function of
 * position, cell count and seed, so no table is stored and pixels can be computed in any order.
 */
#include "Picture.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace TexGen {

// t is not clamped: 0 gives a, 1 gives b, and values outside extrapolate.
Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scale(Rgb colour, float factor) {
    return {colour.r * factor, colour.g * factor, colour.b * factor};
}

Picture::Picture(int width, int height)
    : width(width), height(height), pixels(static_cast<std::size_t>(width) * height) {}

void Picture::WritePng(const std::filesystem::path& file) const {
    std::vector<unsigned char> bytes;
    bytes.reserve(pixels.size() * 3);
    // Shading may push a value slightly outside 0..1, and without the clamp it would not fit a
    // byte. 0.5 becomes 127.5 and rounds to 128.
    const auto byte = [](float value) {
        return static_cast<unsigned char>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    for (const Rgb& pixel : pixels) {
        bytes.push_back(byte(pixel.r));
        bytes.push_back(byte(pixel.g));
        bytes.push_back(byte(pixel.b));
    }
    if (!stbi_write_png(file.c_str(), width, height, 3, bytes.data(), width * 3))
        throw std::runtime_error("cannot write " + file.string());
}

TilingNoise::TilingNoise(int period, std::uint32_t seed) : period(period), seed(seed) {}

float TilingNoise::Lattice(int x, int y, int cells) const {
    // The second modulo handles negative values, whose remainder is negative in C++: with 8 cells,
    // -1 becomes 7 and 8 becomes 0. This wrap is what makes the noise repeat.
    const auto wrap = [cells](int value) { return ((value % cells) + cells) % cells; };
    std::uint32_t hash = static_cast<std::uint32_t>(wrap(x)) * 0x8da6b343u ^
                         static_cast<std::uint32_t>(wrap(y)) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    hash ^= hash >> 13;
    hash *= 0x5bd1e995u;
    hash ^= hash >> 15;
    // The low 24 bits convert to float exactly, and both 0 and 1 can occur.
    return static_cast<float>(hash & 0xffffffu) / static_cast<float>(0xffffff);
}

float TilingNoise::Smooth(float x, float y, int cells) const {
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0);
    const float fy = y - static_cast<float>(y0);
    // This curve has zero slope at 0 and 1, so neighbouring cells meet without a visible crease.
    const float sx = fx * fx * (3.0f - 2.0f * fx);
    const float sy = fy * fy * (3.0f - 2.0f * fy);
    const float top =
        Lattice(x0, y0, cells) + (Lattice(x0 + 1, y0, cells) - Lattice(x0, y0, cells)) * sx;
    const float bottom = Lattice(x0, y0 + 1, cells) +
                         (Lattice(x0 + 1, y0 + 1, cells) - Lattice(x0, y0 + 1, cells)) * sx;
    return top + (bottom - top) * sy;
}

float TilingNoise::At(float x, float y) const {
    return Smooth(x * static_cast<float>(period), y * static_cast<float>(period), period);
}

float TilingNoise::Fractal(float x, float y, int octaves) const {
    float sum = 0.0f;
    float weight = 0.5f;
    float total = 0.0f;
    // Cells double with each octave, so each still fits the picture a whole number of times.
    for (int octave = 0, cells = period; octave < octaves; ++octave, cells *= 2, weight *= 0.5f) {
        sum += Smooth(x * static_cast<float>(cells), y * static_cast<float>(cells), cells) * weight;
        total += weight;
    }
    // Dividing by the weights used keeps the result in 0..1: three octaves sum to 0.5 + 0.25 +
    // 0.125 = 0.875. At least one octave is needed, or this is 0 / 0.
    return sum / total;
}

}  // namespace TexGen
