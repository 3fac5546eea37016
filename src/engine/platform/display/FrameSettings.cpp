/*
 * Keeps one set of frame settings per runtime, cleans values as they are set and works out from
 * them the rate to aim for.
 */
#include "engine/platform/display/FrameSettings.h"

#include "engine/core/Runtime.h"

#include <algorithm>
#include <memory>

namespace Engine {

namespace {

constexpr int FallbackRefreshRate = 60;

}  // namespace

FrameSettings& FrameSettings::Of(Runtime& runtime) {
    if (FrameSettings* settings = runtime.FindService<FrameSettings>()) return *settings;
    return runtime.AddService(std::make_shared<FrameSettings>());
}

void FrameSettings::SetTargetFrameRate(int framesPerSecond) {
    targetFrameRate = framesPerSecond > 0 ? framesPerSecond : PlatformDefault;
}

void FrameSettings::SetVSyncCount(int count) {
    vSyncCount = std::clamp(count, 0, MaxVSyncCount);
}

double FrameSettings::ResolveFramesPerSecond(int screenRefreshRate) const {
    const int refresh = screenRefreshRate > 0 ? screenRefreshRate : FallbackRefreshRate;
    // On a 60 Hz screen a count of 2 gives 30 frames per second, whatever the target says.
    if (vSyncCount > 0) return static_cast<double>(refresh) / vSyncCount;
    if (targetFrameRate > 0) return targetFrameRate;
    return refresh;
}

}  // namespace Engine
