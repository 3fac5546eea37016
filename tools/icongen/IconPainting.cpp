#include "IconPainting.h"

#include <algorithm>
#include <cmath>

namespace IconGen {

namespace {

// A colour with its alpha already multiplied in, so layers add up with plain arithmetic.
struct Paint {
    float red = 0, green = 0, blue = 0, alpha = 0;
};

struct Colour {
    float red, green, blue;
};

Paint Opaque(Colour colour, float alpha = 1) {
    return {colour.red * alpha, colour.green * alpha, colour.blue * alpha, alpha};
}

Paint Over(Paint top, Paint below) {
    const float rest = 1 - top.alpha;
    return {top.red + below.red * rest, top.green + below.green * rest,
            top.blue + below.blue * rest, top.alpha + below.alpha * rest};
}

Colour Mix(Colour from, Colour to, float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    return {from.red + (to.red - from.red) * amount, from.green + (to.green - from.green) * amount,
            from.blue + (to.blue - from.blue) * amount};
}

Colour Scale(Colour colour, float factor) {
    return {colour.red * factor, colour.green * factor, colour.blue * factor};
}

Colour Add(Colour a, Colour b) {
    return {a.red + b.red, a.green + b.green, a.blue + b.blue};
}

// The picture lives in the unit square, x to the right and y downwards, as the PNG's rows.
struct Point {
    float x, y;
};

constexpr Colour TileTop{0.13f, 0.18f, 0.36f};
constexpr Colour TileBottom{0.06f, 0.37f, 0.45f};
constexpr Colour TubeRim{0.86f, 0.95f, 0.98f};
constexpr Colour TubeInside{0.45f, 0.71f, 0.80f};
constexpr Colour TubeUnderside{0.20f, 0.43f, 0.55f};
constexpr Colour BallColour{0.94f, 0.52f, 0.13f};
constexpr Colour White{1, 1, 1};

constexpr float TileInset = 0.04f;
constexpr float TileCorner = 0.18f;
constexpr float TubeDepth = 0.13f;
constexpr float BallRadius = 0.2f;
constexpr float BallContactX = 0.40f;

// The tube's running surface: steep at the top left, levelling out at the bottom right.
float TrackHeight(float x) {
    return 0.84f - 0.5f * (1 - x) * (1 - x);
}
float TrackSlope(float x) {
    return 1 - x;
}

// The unit normal of the running surface that points away from the tube, up the picture.
Point TrackNormal(float x) {
    const float slope = TrackSlope(x);
    const float length = std::sqrt(1 + slope * slope);
    return {slope / length, -1 / length};
}

Point BallCentre() {
    const Point normal = TrackNormal(BallContactX);
    return {BallContactX + BallRadius * normal.x,
            TrackHeight(BallContactX) + BallRadius * normal.y};
}

bool InsideTile(Point p) {
    const float low = TileInset + TileCorner;
    const float high = 1 - TileInset - TileCorner;
    const float dx = std::max({low - p.x, 0.0f, p.x - high});
    const float dy = std::max({low - p.y, 0.0f, p.y - high});
    return dx * dx + dy * dy <= TileCorner * TileCorner;
}

Paint Tile(Point p) {
    return Opaque(Mix(TileTop, TileBottom, p.y));
}

// Seen from the side, the half-pipe is a band below the running surface: a bright rim where
// the ball rolls, shading into the underside like the inside of a cylinder.
Paint Tube(Point p) {
    const float slope = TrackSlope(p.x);
    const float depth = (p.y - TrackHeight(p.x)) / std::sqrt(1 + slope * slope);
    if (depth < 0 || depth > TubeDepth) return {};
    const float across = depth / TubeDepth;
    if (across < 0.12f) return Opaque(TubeRim);
    return Opaque(Mix(TubeInside, TubeUnderside, (across - 0.12f) / 0.88f));
}

// The ball's soft shadow on the rim where it touches.
Paint ContactShadow(Point p) {
    const Point centre{BallContactX, TrackHeight(BallContactX) + 0.02f};
    const float slope = TrackSlope(BallContactX);
    const float length = std::sqrt(1 + slope * slope);
    const float along = ((p.x - centre.x) + (p.y - centre.y) * slope) / length;
    const float across = ((p.y - centre.y) - (p.x - centre.x) * slope) / length;
    const float reach = (along * along) / (0.16f * 0.16f) + (across * across) / (0.035f * 0.035f);
    if (reach >= 1) return {};
    return Opaque({0.02f, 0.05f, 0.10f}, 0.55f * (1 - reach));
}

// A lit sphere: diffuse and specular light from the top left, a blue bounce from the tube
// below, darker towards the silhouette so that it reads as heavy metal.
Paint Ball(Point p) {
    const Point centre = BallCentre();
    const float dx = (p.x - centre.x) / BallRadius;
    const float dy = (p.y - centre.y) / BallRadius;
    const float outside = dx * dx + dy * dy;
    if (outside > 1) return {};
    const float dz = std::sqrt(1 - outside);
    constexpr float lightX = -0.48f, lightY = -0.62f, lightZ = 0.62f;
    const float diffuse = std::max(0.0f, dx * lightX + dy * lightY + dz * lightZ);
    // Reflection of the light about the normal, seen from straight ahead.
    const float facing = dx * lightX + dy * lightY + dz * lightZ;
    const float reflectedZ = 2 * facing * dz - lightZ;
    const float specular = std::pow(std::max(0.0f, reflectedZ), 36.0f);
    const float bounce = std::max(0.0f, dy) * 0.35f;
    Colour colour = Scale(BallColour, 0.22f + 0.9f * diffuse);
    colour = Add(colour, Scale(TubeInside, bounce));
    colour = Mix(colour, White, specular * 0.9f);
    colour = Scale(colour, 0.75f + 0.25f * dz);
    return Opaque(colour);
}

float DistanceToSegment(Point p, Point a, Point b) {
    const float abx = b.x - a.x, aby = b.y - a.y;
    const float t =
        std::clamp(((p.x - a.x) * abx + (p.y - a.y) * aby) / (abx * abx + aby * aby), 0.0f, 1.0f);
    const float x = a.x + abx * t - p.x, y = a.y + aby * t - p.y;
    return std::sqrt(x * x + y * y);
}

// Speed lines trailing the ball up the slope.
Paint Streaks(Point p) {
    struct Streak {
        float offset, start, length;
    };
    constexpr Streak streaks[] = {
        {-0.09f, 0.05f, 0.13f}, {0.0f, 0.03f, 0.22f}, {0.09f, 0.06f, 0.15f}};
    const Point centre = BallCentre();
    const Point normal = TrackNormal(BallContactX);
    const Point back{normal.y, -normal.x};
    for (const Streak& streak : streaks) {
        const float behind = BallRadius + streak.start;
        const Point a{centre.x + back.x * behind + normal.x * streak.offset,
                      centre.y + back.y * behind + normal.y * streak.offset};
        const Point b{a.x + back.x * streak.length, a.y + back.y * streak.length};
        if (DistanceToSegment(p, a, b) <= 0.022f) return Opaque(White, 0.8f);
    }
    return {};
}

Paint Sample(Point p) {
    if (!InsideTile(p)) return {};
    Paint paint = Tile(p);
    for (auto layer : {Tube, ContactShadow, Streaks, Ball}) paint = Over(layer(p), paint);
    return paint;
}

std::uint8_t Byte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

}  // namespace

std::vector<std::uint8_t> PaintIcon(int size) {
    constexpr int SamplesPerSide = 4;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4);
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            Paint sum;
            for (int sy = 0; sy < SamplesPerSide; ++sy) {
                for (int sx = 0; sx < SamplesPerSide; ++sx) {
                    const Point p{(column + (sx + 0.5f) / SamplesPerSide) / size,
                                  (row + (sy + 0.5f) / SamplesPerSide) / size};
                    const Paint sample = Sample(p);
                    sum = {sum.red + sample.red, sum.green + sample.green, sum.blue + sample.blue,
                           sum.alpha + sample.alpha};
                }
            }
            const float count = SamplesPerSide * SamplesPerSide;
            const float alpha = sum.alpha / count;
            std::uint8_t* pixel = &pixels[(static_cast<std::size_t>(row) * size + column) * 4];
            if (alpha > 0) {
                pixel[0] = Byte(sum.red / count / alpha);
                pixel[1] = Byte(sum.green / count / alpha);
                pixel[2] = Byte(sum.blue / count / alpha);
            }
            pixel[3] = Byte(alpha);
        }
    }
    return pixels;
}

}  // namespace IconGen
