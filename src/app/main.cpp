/*
 * Reads the command line and hands it to one of three jobs: rendering level pictures, a headless
 * run or a run in a window. Settings that several modes share are gathered once after parsing and
 * then passed on. The order of the checks matters, because picture rendering and one headless mode
 * work without a scene, while the rest need one.
 */
#include "app/GameSetup.h"
#include "app/HeadlessRun.h"
#include "app/LevelPictures.h"
#include "app/ScriptedActions.h"
#include "app/WindowMode.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "leaderboard/client/ServiceUrl.h"
#include "toolbox/serialization/Guid.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <optional>
#include <string>

int main(int argc, char** argv) {
    // Logging goes to stderr, which keeps stdout free for other output.
    spdlog::set_default_logger(spdlog::stderr_color_mt("orbvale"));

    bool headless = false;
    Orbvale::HeadlessOptions options;
    Orbvale::WindowModeOptions windowOptions;
    // A window reads tilt from a source it emulates; a headless run from a file of steps.
    std::string tilt;
    CLI::App app("Orbvale");
    app.add_flag("--headless", headless, "Run without window or sound device");
    std::optional<std::filesystem::path> pictureFolder;
    CLI::Option* sceneOption = app.add_option("--scene", options.scene, "Scene to load by name");
    app.add_option("--render-level-pictures", pictureFolder,
                   "Render the level list's pictures into levels.png and levels.json in this "
                   "folder and exit")
        ->excludes(sceneOption);
    app.add_option("--frames", options.frames, "Frames to run a scene that has no run")
        ->check(CLI::Range(0, 100'000'000));
    app.add_option("--frame-time", options.frameTime, "Seconds that each frame advances")
        ->check(CLI::Range(0.0001, 1.0));
    app.add_option("--data-dir", options.dataDir, "Folder for the player's data");
    app.add_option("--content-dir", options.contentDir, "Folder of scenes, templates and text")
        ->check(CLI::ExistingDirectory);
    app.add_option("--tilt", tilt,
                   fmt::format("Headless: file of the x acceleration and brake of each fixed "
                               "step; in a window: auto, stick, mouse, keys or such a file "
                               "(played at --frame-time {})",
                               Engine::Time::FixedStepSeconds));
    Orbvale::AddWindowOptions(app, windowOptions);
    Orbvale::ScriptedActionOptions scriptedActions;
    scriptedActions.AddTo(app);
    Orbvale::AddHeadlessOptions(app, options);
    Com::Quarnel::Tallyo::ServiceUrl::AddOption(app);
    std::string viewOnline;
    app.add_option("--view-online", viewOnline,
                   "Fetch this listed run (its game session id) from the leaderboard and replay "
                   "it in the level of --scene, as a top list's Watch does")
        ->type_name("GAMESESSIONID")
        ->check(CLI::Validator(
            [](std::string& text) {
                return Com::Quarnel::PackrelToolbox::Serialization::Guid::TryParse(text)
                           ? std::string()
                           : "not a game session id: " + text;
            },
            "GAMESESSIONID"));
    // Returns from main on a bad argument or a help request. The option variables hold the user's
    // values only after this line.
    CLI11_PARSE(app, argc, argv);
    windowOptions.actions = scriptedActions.Actions();
    // Both modes get the same actions, as it is not yet settled here which one runs.
    options.actions = windowOptions.actions;
    // Set before any mode starts, so that whatever asks for the data folder later finds the chosen
    // one.
    if (options.dataDir) Engine::Device::SetDataFolder(*options.dataDir);

    if (pictureFolder)
        return Orbvale::RenderLevelPictures({*pictureFolder, options.dataDir, options.contentDir});
    // Checked by hand instead of marking the option as required, which would also refuse the
    // picture rendering above and the headless verification.
    if (options.scene.empty() && !(headless && options.adminVerify))
        return app.exit(CLI::RequiredError("--scene"));
    // Comes before the choice of mode and so applies to both. The validator has already accepted
    // the id's text.
    if (!viewOnline.empty())
        Orbvale::WatchListedRun(
            options.scene, Com::Quarnel::PackrelToolbox::Serialization::Guid::Parse(viewOnline));

    if (headless) {
        if (!tilt.empty()) options.tiltFile = tilt;
        return Orbvale::RunHeadless(options);
    }
    // Without the option the window keeps its own default, auto.
    if (!tilt.empty()) windowOptions.tilt = tilt;
    // The frame count and frame time are passed on only if they were typed. Otherwise the defaults
    // held in the headless options would look like a request, and the window would stop after that
    // many frames instead of staying open until closed.
    return Orbvale::RunWindowed(
        windowOptions,
        {options.scene, app.count("--frames") ? std::optional<int>(options.frames) : std::nullopt,
         app.count("--frame-time") ? std::optional<double>(options.frameTime) : std::nullopt,
         options.dataDir, options.contentDir});
}
