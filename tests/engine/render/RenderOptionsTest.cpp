#include "engine/render/RenderOptions.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// What each quality spends: less for each step down, and on software never multisampling,
// whose cost there is per sample, nor drawing the scene smaller while multisampling. Low
// leaves out surface textures and glass; High keeps the full look.
TEST(RenderOptions, LowerQualitiesSpendLess) {
    for (const bool software : {false, true}) {
        SCOPED_TRACE(software ? "software" : "hardware");
        const RenderOptions low = RenderOptions::For(GraphicsQuality::Low, software);
        const RenderOptions medium = RenderOptions::For(GraphicsQuality::Medium, software);
        const RenderOptions high = RenderOptions::For(GraphicsQuality::High, software);
        for (const RenderOptions& options : {low, medium, high}) {
            if (software) {
                EXPECT_EQ(options.samples, 0);
            }
            if (options.samples > 0) {
                EXPECT_EQ(options.sceneScale, 1.0f);
            }
        }
        EXPECT_LE(low.sceneScale * low.sceneScale * (1 + low.samples),
                  medium.sceneScale * medium.sceneScale * (1 + medium.samples));
        EXPECT_LT(medium.sceneScale * medium.sceneScale * (1 + medium.samples),
                  high.sceneScale * high.sceneScale * (1 + high.samples));
        EXPECT_LE(low.shadowResolution, high.shadowResolution);
        EXPECT_LE(low.shadowTaps, high.shadowTaps);
        EXPECT_FALSE(low.surfaceDetail);
        EXPECT_TRUE(high.surfaceDetail);
    }
}

}  // namespace
}  // namespace Engine
