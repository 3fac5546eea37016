#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Engine {

// How much the renderer may spend on each frame's looks. Auto leaves it to the machine: the
// full quality on graphics hardware, less where a software rasterizer draws.
enum class GraphicsQuality : std::int32_t {
    Auto = 0,
    Low = 1,
    Medium = 2,
    High = 3,
};

// "Auto", "Low", "Medium", "High".
std::string_view GraphicsQualityName(GraphicsQuality quality);
// The quality of a stored number; none for a number that names no quality.
std::optional<GraphicsQuality> GraphicsQualityFromNumber(std::int32_t number);

// Whether a GL renderer string (GL_RENDERER) names a rasterizer that runs on the processor.
bool IsSoftwareRenderer(std::string_view rendererName);

// The quality drawn for a choice: the choice itself, or for Auto the quality that keeps this
// kind of renderer at a smooth frame rate.
GraphicsQuality ResolveGraphicsQuality(GraphicsQuality chosen, bool softwareRenderer);

}  // namespace Engine
