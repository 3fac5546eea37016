#pragma once

#include <CLI/CLI.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace Orbvale {

// What the command line says about a run in a window.
struct WindowModeOptions {
    std::optional<std::filesystem::path> screenshot;
    // A tilt source, or a file of recorded steps that plays the level instead of the player.
    std::string tilt = "auto";
    bool fullscreen = false;
};

// Adds --screenshot, --tilt and --fullscreen to the command line.
void AddWindowOptions(CLI::App& app, WindowModeOptions& options);

struct WindowModeRun {
    std::string scene;
    std::optional<int> frames;
    std::optional<double> frameTimeSeconds;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> contentDir;
};

// Opens the window on the scene and runs until it closes, or for the given frames; with
// --screenshot, renders the frames (60 by default), writes the last one and exits. Returns
// the process exit code.
int RunWindowed(const WindowModeOptions& options, const WindowModeRun& run);

}  // namespace Orbvale
