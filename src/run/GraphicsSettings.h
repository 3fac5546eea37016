#pragma once

#include "engine/platform/display/GraphicsQuality.h"

namespace Orbvale {

// The player's frame-rate choice: the screen's full refresh rate with vertical sync, or a
// battery-saving 30 frames per second; and the graphics quality, Auto unless chosen. Kept in
// the store as "MaxFramerateEnabled" (1 or 0) and "GraphicsQuality" (the quality's number);
// the shared game data holds the one instance of the process.
class GraphicsSettings {
public:
    static constexpr int SavingFramesPerSecond = 30;

    // Reads the stored choices and applies each that is not the default; otherwise what the
    // start-up step chose stays.
    GraphicsSettings();

    bool GetMaxFramerateEnabled() const { return maxFramerateEnabled; }
    // Applies and stores a changed choice; the same value again does nothing.
    void SetMaxFramerateEnabled(bool value);

    Engine::GraphicsQuality GetQuality() const { return quality; }
    // Applies and stores a changed choice; the same value again does nothing.
    void SetQuality(Engine::GraphicsQuality value);

private:
    static void Apply(bool fullRate);

    bool maxFramerateEnabled = false;
    Engine::GraphicsQuality quality = Engine::GraphicsQuality::Auto;
};

}  // namespace Orbvale
