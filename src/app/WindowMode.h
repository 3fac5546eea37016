#pragma once

#include "engine/platform/window/ScriptedPress.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Orbvale {

// What the command line says about a run in a window.
struct WindowModeOptions {
    std::optional<std::filesystem::path> screenshot;
    // A tilt source, or a file of recorded steps that plays the level instead of the player.
    std::string tilt = "auto";
    bool fullscreen = false;
    // The window's width and height; 1280 x 720 when not given.
    std::optional<std::pair<int, int>> windowSize;
    // Keys pressed and widgets tapped at given frames, in the order given.
    std::vector<Engine::ScriptedPress> presses;
};

// Adds --screenshot, --fullscreen, --window-size, --press-key and --tap to the command line
// (main adds --tilt).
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
