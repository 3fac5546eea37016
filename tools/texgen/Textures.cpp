/*
 * Paints the surface textures pixel by pixel from formulas and seeded noise. Each painter starts
 * from a base colour or brightness, then layers details such as seams, stripes or rivets over it,
 * with SmoothStep giving them soft edges. The order of the layers matters, since later ones cover
 * or scale earlier ones. Fixed seeds make every run paint the same pictures, and Textures pairs
 * each painter with its file name without running it.
 */
#include "Textures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace TexGen {

namespace {

// Rises from 0 at edge0 to 1 at edge1, which must differ. The painters use 1 - SmoothStep(...) on
// a distance to get a mark that is full up to edge0 and gone by edge1.
float SmoothStep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Distance from x to the nearest multiple of `spacing`, in units of the picture (0 … 1).
float ToNearestLine(float x, float spacing) {
    // For a spacing of 0.5, x = 0.9 is cell 1.8, which is 0.2 cells from 2 and so 0.1 away.
    const float cell = x / spacing;
    return std::abs(cell - std::round(cell)) * spacing;
}

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<Texture>& Textures() {
    static const std::vector<Texture> all = {{"ball.png", Ball},
                                             {"track.png", Track},
                                             {"checker.png", Checker},
                                             {"ground.png", Ground},
                                             {"metal.png", Metal}};
    return all;
}

Picture Ball() {
    constexpr int Width = 512;
    constexpr int Height = 256;
    constexpr Rgb Shell{0.96f, 0.96f, 0.94f};
    constexpr Rgb Band{0.98f, 0.45f, 0.12f};
    constexpr Rgb Stripe{0.10f, 0.22f, 0.45f};
    Picture picture(Width, Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            // Half a pixel is added to sample at pixel centres, so no row falls exactly on a pole.
            const float longitude =
                (static_cast<float>(x) + 0.5f) / Width * 2.0f * std::numbers::pi_v<float>;
            const float latitude =
                ((static_cast<float>(y) + 0.5f) / Height - 0.5f) * std::numbers::pi_v<float>;
            // A point on the unit sphere; stripes are great circles, measured by the angle to
            // their plane so that they keep their width up to the poles.
            const float px = std::cos(latitude) * std::cos(longitude);
            const float py = std::sin(latitude);
            const float equator = std::asin(std::clamp(std::abs(py), 0.0f, 1.0f));
            // The angle to the plane px = 0, whose great circle runs through both poles at
            // longitudes of 90 and 270 degrees.
            const float meridian = std::asin(std::clamp(std::abs(px), 0.0f, 1.0f));
            Rgb colour = Shell;
            colour = Mix(colour, Stripe, 1.0f - SmoothStep(0.07f, 0.085f, meridian));
            // Painted after the stripe, so the band covers it where the two cross.
            colour = Mix(colour, Band, 1.0f - SmoothStep(0.16f, 0.175f, equator));
            // Thin dark seams along the band's edges.
            const float seam = std::abs(equator - 0.1675f);
            colour = Scale(colour, 1.0f - 0.45f * (1.0f - SmoothStep(0.0f, 0.012f, seam)));
            picture.At(x, y) = colour;
        }
    return picture;
}

Picture Track() {
    constexpr int Size = 256;
    // 32 cells over 256 pixels are 8 pixels each, and the three octaves go down to 2. The blotches
    // start at 64 pixels.
    const TilingNoise grain(32, 11);
    const TilingNoise blotches(4, 12);
    Picture picture(Size, Size);
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            // Without a half-pixel shift, column 255 lies one step before u = 1, which has the
            // same noise as column 0, so copies laid side by side continue evenly.
            const float u = static_cast<float>(x) / Size;
            const float v = static_cast<float>(y) / Size;
            // Subtracting 0.5 centres the noise, so the value stays within 0.9 plus or minus 0.07.
            float value = 0.9f + 0.06f * (grain.Fractal(u, v, 3) - 0.5f) +
                          0.08f * (blotches.Fractal(u, v, 2) - 0.5f);
            // Lines fall at u = 0, 0.5 and 1 but only at v = 0 and 1, giving two panels side by
            // side.
            const float seam = std::min(ToNearestLine(u, 0.5f), ToNearestLine(v, 1.0f));
            value *= 1.0f - 0.22f * (1.0f - SmoothStep(0.0f, 0.008f, seam));
            // A faint bright rim beside the dark line: the product is zero on the seam, peaks
            // 0.008 away (about 2 pixels) and fades out by 0.02.
            value +=
                0.05f * (1.0f - SmoothStep(0.008f, 0.02f, seam)) * SmoothStep(0.0f, 0.008f, seam);
            picture.At(x, y) = {value, value, value};
        }
    return picture;
}

Picture Checker() {
    constexpr int Size = 256;
    constexpr int Squares = 4;
    const TilingNoise grain(16, 21);
    Picture picture(Size, Size);
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            // Multiplying before the integer division matters: x = 63 gives 252 / 256 = 0 and x =
            // 64 gives 1, while x / Size alone would be 0 throughout.
            const int column = x * Squares / Size;
            const int row = y * Squares / Size;
            const float u = static_cast<float>(x) / Size;
            const float v = static_cast<float>(y) / Size;
            // Squares must stay even, or equal shades would meet where two copies join.
            const float shade = (column + row) % 2 == 0 ? 1.0f : 0.42f;
            const float value = shade * (0.94f + 0.06f * grain.Fractal(u, v, 2));
            picture.At(x, y) = {value, value, value};
        }
    return picture;
}

Picture Ground() {
    constexpr int Size = 512;
    const TilingNoise patches(4, 31);
    const TilingNoise tufts(64, 32);
    constexpr Rgb Dry{0.93f, 0.90f, 0.70f};
    constexpr Rgb Lush{0.78f, 0.95f, 0.70f};
    Picture picture(Size, Size);
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            const float u = static_cast<float>(x) / Size;
            const float v = static_cast<float>(y) / Size;
            // Summed octaves gather around the middle of the range, so stretching 0.35..0.65 to
            // the full range gives distinct dry and lush areas with soft borders.
            const float patch = SmoothStep(0.35f, 0.65f, patches.Fractal(u, v, 3));
            const float tuft = tufts.Fractal(u, v, 2);
            // The tufts change only the brightness, between 0.82 and 1, and leave the hue to the
            // patches.
            picture.At(x, y) = Scale(Mix(Dry, Lush, patch), 0.82f + 0.18f * tuft);
        }
    return picture;
}

Picture Metal() {
    constexpr int Size = 256;
    const TilingNoise brush(8, 41);
    Picture picture(Size, Size);
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            const float u = static_cast<float>(x) / Size;
            const float v = static_cast<float>(y) / Size;
            // Long streaks along u: the noise is stretched 32 times across v.
            float value = 0.86f + 0.1f * brush.Fractal(u / 32.0f, v, 4);
            // A spacing of 1 puts the seams on the picture's edges, so each copy is one panel.
            const float seam = std::min(ToNearestLine(u, 1.0f), ToNearestLine(v, 1.0f));
            value *= 1.0f - 0.25f * (1.0f - SmoothStep(0.0f, 0.01f, seam));
            // The rivets reach 0.018 from their centres, which lie 0.06 from the edges, so they
            // touch neither the seams nor the border.
            for (const float cornerU : {0.06f, 0.94f})
                for (const float cornerV : {0.06f, 0.94f}) {
                    const float distance = std::hypot(u - cornerU, v - cornerV);
                    // This darkens the whole disc, and the highlight is then added on top,
                    // strongest at the centre: 0.9 becomes 0.63 and then 0.75 there, but stays
                    // 0.63 at a distance of 0.012.
                    value *= 1.0f - 0.3f * (1.0f - SmoothStep(0.012f, 0.018f, distance));
                    value += 0.12f * (1.0f - SmoothStep(0.0f, 0.012f, distance));
                }
            picture.At(x, y) = {value, value, value};
        }
    return picture;
}

}  // namespace TexGen
