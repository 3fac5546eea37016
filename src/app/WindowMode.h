#pragma once

#include "app/ScriptedActions.h"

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
    // Keys pressed, widgets tapped and text typed, in the order given.
    std::vector<ScriptedAction> actions;
};

// Adds --screenshot, --fullscreen and --window-size to the command line (main adds --tilt and
// the scripted actions).
void AddWindowOptions(CLI::App& app, WindowModeOptions& options);

struct WindowModeRun {
    std::string scene;
    std::optional<int> frames;
    std::optional<double> frameTimeSeconds;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> contentDir;
};

// Opens the window on the scene and runs until it closes, for the given frames, or with
// scripted actions and no frames given until a scene without a run has shown a second after the
// last action; with --screenshot, renders the frames (60 by default without actions), writes
// the last one and exits. Returns the process exit code.
int RunWindowed(const WindowModeOptions& options, const WindowModeRun& run);

}  // namespace Orbvale
