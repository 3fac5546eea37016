#pragma once

namespace Orbvale {

// The player's frame-rate choice: the screen's full refresh rate with vertical sync, or a
// battery-saving 30 frames per second. Kept in the store as "MaxFramerateEnabled" (1 or 0);
// the shared game data holds the one instance of the process.
class GraphicsSettings {
public:
    static constexpr int SavingFramesPerSecond = 30;

    // Reads the stored choice and applies it when it is the full rate; otherwise the frame rate
    // chosen at start-up stays.
    GraphicsSettings();

    bool GetMaxFramerateEnabled() const { return maxFramerateEnabled; }
    // Applies and stores a changed choice; the same value again does nothing.
    void SetMaxFramerateEnabled(bool value);

private:
    static void Apply(bool fullRate);

    bool maxFramerateEnabled = false;
};

}  // namespace Orbvale
