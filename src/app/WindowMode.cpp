/*
 * Turns command-line settings into a configured runtime and window, then runs the scene in it.
 * Conflicting settings are refused with exit code 1 before the window opens. Recorded steps and
 * scripted actions reach the run by separate ways: the steps through a hook at the start of each
 * frame, the actions through a callback the window run is given.
 */
#include "app/WindowMode.h"

#include "app/CheckedOption.h"
#include "app/GameSetup.h"
#include "app/ScriptedInput.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/openal/OpenAlDevice.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/window/GameWindow.h"

#include <spdlog/spdlog.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Orbvale {

namespace {

constexpr int ScreenshotFramesByDefault = 60;
constexpr double ScreenshotFrameTimeSeconds = 1.0 / 60.0;

// The system's sound output; without one the game runs silent rather than not at all.
std::shared_ptr<Engine::AudioDevice> OpenSoundDevice() {
    // Only std::runtime_error leads to the silent device; another kind of exception passes on to
    // the caller.
    try {
        return Engine::OpenAlDevice::OpenDefault();
    } catch (const std::runtime_error& error) {
        spdlog::warn("{}; playing without sound", error.what());
        return std::make_shared<Engine::NullAudioDevice>();
    }
}

}  // namespace

void AddWindowOptions(CLI::App& app, WindowModeOptions& options) {
    app.add_option("--screenshot", options.screenshot,
                   "Render the frames, write the last one to this PNG file and exit");
    app.add_flag("--fullscreen", options.fullscreen,
                 "Start in full screen (--window-size is then the size out of full screen)");
    // One parser serves as both check and conversion, so the two cannot disagree about what is a
    // valid size. The text 540x960 gives width 540 and height 960.
    const auto parseSize = [](const std::string& text) { return Engine::ParseWindowSize(text); };
    app.add_option_function<std::string>(
           "--window-size",
           [&options, parseSize](const std::string& text) {
               const glm::ivec2 size = parseSize(text);
               options.windowSize = std::make_pair(size.x, size.y);
           },
           "The window's size in pixels, such as 540x960 for a phone held upright (default "
           "1280x720)")
        ->type_name("WIDTHxHEIGHT")
        ->check(Checked("WIDTHxHEIGHT", parseSize));
}

int RunWindowed(const WindowModeOptions& options, const WindowModeRun& run) {
    Engine::Runtime runtime(
        Engine::RuntimeOptions{Engine::Content::Locate(run.contentDir), run.dataDir});
    InstallGame(runtime, OpenSoundDevice());

    Engine::GameWindowOptions windowOptions;
    windowOptions.window.fullscreen = options.fullscreen;
    if (options.windowSize) {
        windowOptions.window.width = options.windowSize->first;
        windowOptions.window.height = options.windowSize->second;
    }
    const auto tilt = Engine::ParseTiltSource(options.tilt);
    // Source names are tried first, so a file named like one of them is not read as a tilt file.
    const bool scriptedRun = !tilt && std::filesystem::is_regular_file(options.tilt);
    if (!tilt && !scriptedRun) {
        spdlog::error("--tilt in a window: expected auto, stick, mouse, keys or a tilt file");
        return 1;
    }
    // The comparison is exact: a frame time given together with a tilt file must equal the fixed
    // step, or a frame could hold no step or several and the file would drift from the run.
    if (scriptedRun && run.frameTimeSeconds &&
        *run.frameTimeSeconds != Engine::Time::FixedStepSeconds) {
        spdlog::error("a tilt file needs one fixed step per frame (--frame-time {})",
                      Engine::Time::FixedStepSeconds);
        return 1;
    }
    windowOptions.tilt = tilt.value_or(Engine::TiltSource::Automatic);

    Engine::GameWindowRun windowRun;
    windowRun.frames = run.frames;
    windowRun.frameTimeSeconds = run.frameTimeSeconds;
    // A scripted run feeds one line of its file per fixed step, so each frame is one step.
    if (scriptedRun) windowRun.frameTimeSeconds = Engine::Time::FixedStepSeconds;
    if (options.screenshot) {
        windowRun.screenshot = options.screenshot;
        // Default frames would cut off a script, so they apply only without actions. At the
        // default frame time, 60 frames advance the game by one second.
        if (!windowRun.frames && options.actions.empty())
            windowRun.frames = ScreenshotFramesByDefault;
        if (!windowRun.frameTimeSeconds) windowRun.frameTimeSeconds = ScreenshotFrameTimeSeconds;
    }
    // Frames count from 0: in a run of 60 frames an action at frame 59 is accepted and one at
    // frame 60 is refused, since it would never happen.
    for (const ScriptedAction& action : options.actions)
        if (windowRun.frames && action.frame && *action.frame >= *windowRun.frames) {
            spdlog::error("{} comes after the last of the run's {} frames", action.Describe(),
                          *windowRun.frames);
            return 1;
        }
    ScriptedActions actions(options.actions);
    // An explicit frame count takes precedence; only without one does the script decide when the
    // run ends.
    const bool endsWithScript = !actions.Empty() && !windowRun.frames;
    // The callback refers to locals of this function, which is sound because the window run ends
    // before they go out of scope.
    windowRun.script = [&](int frame) {
        Engine::FrameScript script;
        if (auto press = actions.Next(runtime, frame)) script.presses.push_back(std::move(*press));
        script.last = endsWithScript && actions.Finished(runtime);
        return script;
    };

    try {
        // The file's steps replace what the devices read, at the start of every frame.
        std::optional<ScriptedInput> scripted;
        // Declared after the scripted input so that it is destroyed first; the hook points into
        // that object.
        Engine::Subscription scriptHook;
        if (scriptedRun) {
            scripted.emplace(ReadTiltFile(options.tilt), false);
            scriptHook = scripted->FeedEveryFrame(runtime);
        }
        windowOptions.pictureFolder = Engine::ResolveDataFolder(run.dataDir.value_or(""));
        Engine::GameWindow window(runtime, windowOptions);
        StartAdvertScheduleNow();
        runtime.LoadSceneNow(run.scene);
        return window.Run(windowRun);
    } catch (const Engine::SceneLoadError& error) {
        spdlog::error("{}", error.what());
        return 1;
    } catch (const std::runtime_error& error) {
        spdlog::error("{}", error.what());
        return 1;
    }
}

}  // namespace Orbvale
