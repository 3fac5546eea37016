#pragma once

#include "engine/platform/display/GraphicsQuality.h"

namespace Engine {

class Runtime;

// How the window draws: a target frame rate, a vertical sync count and a graphics quality, as
// game settings set them. The window applies them every frame; headless runs keep them without
// effect.
class FrameSettings {
public:
    // Target frame rate meaning "the platform's default".
    static constexpr int PlatformDefault = -1;
    static constexpr int MaxVSyncCount = 4;

    // The runtime's settings, made on first use.
    static FrameSettings& Of(Runtime& runtime);

    int GetTargetFrameRate() const { return targetFrameRate; }
    // Any value of 0 or below is the platform default.
    void SetTargetFrameRate(int framesPerSecond);
    int GetVSyncCount() const { return vSyncCount; }
    // 0 draws without waiting for the screen; n > 0 shows each frame for n refreshes. Values
    // are clamped to 0 … MaxVSyncCount.
    void SetVSyncCount(int count);

    // Frames per second to aim for on a screen refreshing this often. Vertical sync wins over
    // the target, as on phones; the platform default on this desktop build is the screen's
    // refresh rate.
    double ResolveFramesPerSecond(int screenRefreshRate) const;

    GraphicsQuality GetGraphicsQuality() const { return graphicsQuality; }
    void SetGraphicsQuality(GraphicsQuality quality) { graphicsQuality = quality; }

private:
    int targetFrameRate = PlatformDefault;
    int vSyncCount = 0;
    GraphicsQuality graphicsQuality = GraphicsQuality::Auto;
};

}  // namespace Engine
