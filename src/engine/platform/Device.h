#pragma once

#include <filesystem>
#include <string>

namespace Engine {

// What the game may ask about the device it runs on. Process-wide; main thread only.
class Device {
public:
    // The folder given with --data-dir. Call before the data folder is first used.
    static void SetDataFolder(std::filesystem::path folder);
    // Created on first use; see ResolveDataFolder for where it is.
    static const std::filesystem::path& DataFolder();

    // At least 32 hexadecimal digits, the same in every process; see LoadDeviceIdentifier.
    static const std::string& UniqueIdentifier();

    // The English name of the locale's language ("English", "German"), or "Unknown".
    static std::string SystemLanguage();

    // Screen refresh rate in hertz. Headless there is no screen, so 60 until the presentation
    // layer reports the real one; a report of 0 or less (display mode unknown) keeps 60.
    static int RefreshRate();
    static void SetRefreshRate(int hertz);

    // The game never runs inside a level editor.
    static bool IsEditor() { return false; }
};

}  // namespace Engine
