#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace TexGen {

struct Rgb {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
};

Rgb Mix(Rgb a, Rgb b, float t);
Rgb Scale(Rgb colour, float factor);

// A picture of colour values 0 … 1 in the screen's encoding, written as the game reads them.
class Picture {
public:
    Picture(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }
    Rgb& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }

    // std::runtime_error when the file cannot be written.
    void WritePng(const std::filesystem::path& file) const;

private:
    int width;
    int height;
    std::vector<Rgb> pixels;
};

// Value noise that repeats every `period` lattice cells in both directions, so that a texture
// made of it tiles without a seam. Smooth between lattice points; 0 … 1.
class TilingNoise {
public:
    TilingNoise(int period, std::uint32_t seed);
    float At(float x, float y) const;
    // Octaves of halving size and weight, each repeating within the same picture.
    float Fractal(float x, float y, int octaves) const;

private:
    float Lattice(int x, int y, int period) const;
    float Smooth(float x, float y, int period) const;

    int period;
    std::uint32_t seed;
};

}  // namespace TexGen
