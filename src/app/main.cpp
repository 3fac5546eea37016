#include "app/WindowMode.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Device.h"
#include "engine/render/RenderComponents.h"

#include <CLI/CLI.hpp>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace {

struct Options {
    bool headless = false;
    std::string scene;
    int frames = 300;
    double frameTime = 1.0 / 60.0;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> contentDir;
};

// Runs the scene for the given frames, each advancing the same frame time, and reports where
// the clocks ended; the same arguments always give the same run.
int RunHeadless(const Options& options) {
    Engine::Runtime runtime(
        Engine::RuntimeOptions{Engine::Content::Locate(options.contentDir), options.dataDir});
    Engine::RegisterRenderComponents(runtime.GetRegistry());
    try {
        runtime.LoadSceneNow(options.scene);
    } catch (const Engine::SceneLoadError& error) {
        spdlog::error("{}", error.what());
        return 1;
    }
    for (int frame = 0; frame < options.frames; ++frame) runtime.RunFrame(options.frameTime);
    const Engine::Time& time = runtime.GetTime();
    std::printf("scene %s: %lld frames, %lld fixed steps, %.2f s of game time\n",
                runtime.GetActiveScene().GetName().c_str(),
                static_cast<long long>(time.GetFrameCount()),
                static_cast<long long>(time.GetFixedStepCount()), time.GetTime());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    spdlog::set_default_logger(spdlog::stderr_color_mt("orbvale"));

    Options options;
    CLI::App app("Orbvale");
    app.add_flag("--headless", options.headless, "Run without window or sound device");
    app.add_option("--scene", options.scene, "Scene to load by name")->required();
    app.add_option("--frames", options.frames, "Frames to run before exiting")
        ->check(CLI::Range(0, 100'000'000));
    app.add_option("--frame-time", options.frameTime, "Seconds that each frame advances")
        ->check(CLI::Range(0.0001, 1.0));
    app.add_option("--data-dir", options.dataDir, "Folder for the player's data");
    app.add_option("--content-dir", options.contentDir, "Folder of scenes, templates and text")
        ->check(CLI::ExistingDirectory);
    Orbvale::WindowModeOptions windowOptions;
    Orbvale::AddWindowOptions(app, windowOptions);
    CLI11_PARSE(app, argc, argv);
    if (options.dataDir) Engine::Device::SetDataFolder(*options.dataDir);

    if (!options.headless)
        return Orbvale::RunWindowed(
            windowOptions,
            {options.scene,
             app.count("--frames") ? std::optional<int>(options.frames) : std::nullopt,
             app.count("--frame-time") ? std::optional<double>(options.frameTime) : std::nullopt,
             options.dataDir, options.contentDir});
    return RunHeadless(options);
}
