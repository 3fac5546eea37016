/*
 * Names the quality levels, checks stored numbers and settles what Auto means for the renderer at
 * hand.
 */
#include "engine/platform/display/GraphicsQuality.h"

#include <array>

namespace Engine {

std::string_view GraphicsQualityName(GraphicsQuality quality) {
    switch (quality) {
        case GraphicsQuality::Auto:
            return "Auto";
        case GraphicsQuality::Low:
            return "Low";
        case GraphicsQuality::Medium:
            return "Medium";
        case GraphicsQuality::High:
            return "High";
    }
    // Reached only by a value outside the enumeration, which then reads as Auto.
    return "Auto";
}

std::optional<GraphicsQuality> GraphicsQualityFromNumber(std::int32_t number) {
    // The levels run from 0 to 3 without a gap, so checking both ends is enough: 3 gives High, 4
    // and −1 give none.
    if (number < static_cast<std::int32_t>(GraphicsQuality::Auto) ||
        number > static_cast<std::int32_t>(GraphicsQuality::High))
        return std::nullopt;
    return static_cast<GraphicsQuality>(number);
}

bool IsSoftwareRenderer(std::string_view rendererName) {
    // Mesa's llvmpipe and softpipe, and other drivers that call themselves software renderers.
    constexpr std::array<std::string_view, 3> marks = {"llvmpipe", "softpipe", "Software"};
    // A mark may stand anywhere in the name, but its case must match.
    for (const std::string_view mark : marks)
        if (rendererName.find(mark) != std::string_view::npos) return true;
    return false;
}

GraphicsQuality ResolveGraphicsQuality(GraphicsQuality chosen, bool softwareRenderer) {
    if (chosen != GraphicsQuality::Auto) return chosen;
    return softwareRenderer ? GraphicsQuality::Low : GraphicsQuality::High;
}

}  // namespace Engine
