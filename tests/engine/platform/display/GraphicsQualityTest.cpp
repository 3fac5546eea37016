/*
 * Checks how the automatic graphics quality is settled from the renderer's name, and how a stored
 * number is turned back into a quality.
 */
#include "engine/platform/display/GraphicsQuality.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(GraphicsQuality, AutoOnASoftwareRendererDrawsBelowHigh) {
    struct Case {
        const char* renderer;
        bool software;
    };
    // The AMD row mentions LLVM too but is real hardware, so finding "LLVM" in the name is not
    // enough to call a renderer software.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renderer);
        EXPECT_EQ(IsSoftwareRenderer(c.renderer), c.software);
        const GraphicsQuality automatic = ResolveGraphicsQuality(GraphicsQuality::Auto, c.software);
        if (c.software) {
            // The comparison relies on the qualities being declared from lowest to highest.
            EXPECT_LT(automatic, GraphicsQuality::High);
        } else {
            EXPECT_EQ(automatic, GraphicsQuality::High);
        }
    }
    // A quality the player chose is drawn as chosen, on any renderer.
    for (const bool software : {false, true})
        for (const GraphicsQuality chosen :
             {GraphicsQuality::Low, GraphicsQuality::Medium, GraphicsQuality::High})
            EXPECT_EQ(ResolveGraphicsQuality(chosen, software), chosen);
}

TEST(GraphicsQuality, StoredNumbersOutsideTheQualitiesNameNone) {
    // The valid numbers run from 0 to 3. Reordering the qualities would change what a number
    // stored earlier means. A number outside the range gives no value and is not clamped, which
    // leaves the fallback to the caller.
    EXPECT_EQ(GraphicsQualityFromNumber(0), GraphicsQuality::Auto);
    EXPECT_EQ(GraphicsQualityFromNumber(3), GraphicsQuality::High);
    EXPECT_EQ(GraphicsQualityFromNumber(-1), std::nullopt);
    EXPECT_EQ(GraphicsQualityFromNumber(4), std::nullopt);
}

}  // namespace
}  // namespace Engine
