/*
 * Checks how a target frame rate, a vertical sync count and the screen's refresh rate combine into
 * the rate to aim for, and what the setters do with values out of range.
 */
#include "engine/platform/display/FrameSettings.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(FrameSettings, ResolvesTheRateTheWindowAimsFor) {
    struct Case {
        int target;
        int vSync;
        int refresh;
        double framesPerSecond;
    };
    // With a sync count above 0 the rate is the refresh rate divided by the count: 60 Hz with a
    // count of 2 gives 30, and with a count of 1 gives 60.
    const Case cases[] = {
        {FrameSettings::PlatformDefault, 0, 60, 60.0},  // the platform default: the screen's rate
        {FrameSettings::PlatformDefault, 0, 0, 60.0},   // a screen that reports no rate
        {30, 0, 60, 30.0},
        {30, 0, 144, 30.0},
        {120, 0, 60, 120.0},  // without vertical sync the target may exceed the screen
        {30, 1, 60, 60.0},    // vertical sync wins over the target
        {30, 2, 60, 30.0},
        {FrameSettings::PlatformDefault, 1, 30, 30.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.target << " fps, vsync " << c.vSync << ", " << c.refresh << " Hz");
        FrameSettings settings;
        settings.SetTargetFrameRate(c.target);
        settings.SetVSyncCount(c.vSync);
        EXPECT_DOUBLE_EQ(settings.ResolveFramesPerSecond(c.refresh), c.framesPerSecond);
    }
}

TEST(FrameSettings, OutOfRangeValuesMeanTheDefaultOrTheNearestCount) {
    FrameSettings settings;
    EXPECT_EQ(settings.GetTargetFrameRate(), FrameSettings::PlatformDefault);
    // An unusable target is replaced by the default and not moved to the nearest valid rate. The
    // sync count below is clamped instead: -1 becomes 0 and 9 the maximum.
    settings.SetTargetFrameRate(0);
    EXPECT_EQ(settings.GetTargetFrameRate(), FrameSettings::PlatformDefault);
    settings.SetTargetFrameRate(-5);
    EXPECT_EQ(settings.GetTargetFrameRate(), FrameSettings::PlatformDefault);
    settings.SetVSyncCount(-1);
    EXPECT_EQ(settings.GetVSyncCount(), 0);
    settings.SetVSyncCount(9);
    EXPECT_EQ(settings.GetVSyncCount(), FrameSettings::MaxVSyncCount);
}

}  // namespace
}  // namespace Engine
