// Plays a level headless with an autopilot along the way points of the level's "BotPath" and
// writes the fastest finishing run it found as a tilt file:
//     orbvale-bot --scene Level4 --out tests/runs/Level4.tilt
// Each try uses other steering gains; every try prints one JSON line.
#include "BotRun.h"
#include "app/RunInput.h"
#include "engine/core/Content.h"
#include "engine/platform/Device.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using Orbvale::Bot::Gains;
using Orbvale::Bot::TryOutcome;

// From gentle to firm; damping above the position gain keeps the ball from swinging across.
const std::vector<Gains> GainTable = {{0.3f, 0.8f}, {0.6f, 1.2f}, {1.0f, 1.5f}, {1.0f, 2.5f},
                                      {1.6f, 2.0f}, {2.5f, 3.0f}, {4.0f, 4.0f}, {0.6f, 2.5f}};

const char* ResultName(Orbvale::GameState state) {
    switch (state) {
        case Orbvale::GameState::GameFinish:
            return "finish";
        case Orbvale::GameState::GameFail:
            return "fail";
        default:
            return "timeout";
    }
}

void Report(const TryOutcome& outcome) {
    const nlohmann::json line = {
        {"gains", {outcome.gains.position, outcome.gains.damping}},
        {"result", ResultName(outcome.result)},
        {"gameTime", outcome.gameTime},
        {"reached", outcome.reached},
        {"waypoints", outcome.waypointCount},
        {"position", {outcome.position.x, outcome.position.y, outcome.position.z}}};
    std::printf("%s\n", line.dump().c_str());
    std::fflush(stdout);
}

// A data folder of this process's own, so several bots can run side by side; removed at exit.
class BotDataFolder {
public:
    BotDataFolder()
        : path(std::filesystem::temp_directory_path() /
               ("orbvale-bot-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(path);
    }
    ~BotDataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    BotDataFolder(const BotDataFolder&) = delete;
    BotDataFolder& operator=(const BotDataFolder&) = delete;

    std::filesystem::path path;
};

}  // namespace

int main(int argc, char** argv) {
    spdlog::set_default_logger(spdlog::stderr_color_mt("orbvale-bot"));
    spdlog::set_level(spdlog::level::warn);
    std::string scene;
    std::filesystem::path out;
    std::optional<std::filesystem::path> contentDir;
    double timeout = 180.0;
    CLI::App app("Orbvale level autopilot");
    app.add_option("--scene", scene, "Level scene to play")->required();
    app.add_option("--out", out, "Tilt file for the fastest finishing run")->required();
    app.add_option("--content-dir", contentDir, "Folder of scenes, templates and text")
        ->check(CLI::ExistingDirectory);
    app.add_option("--timeout", timeout, "Game seconds before a try counts as timed out")
        ->check(CLI::Range(1.0, 3600.0));
    CLI11_PARSE(app, argc, argv);

    const BotDataFolder data;
    Engine::Device::SetDataFolder(data.path);
    try {
        const std::filesystem::path content = Engine::Content::Locate(contentDir);
        std::optional<TryOutcome> best;
        for (const Gains& gains : GainTable) {
            TryOutcome outcome = Orbvale::Bot::PlayOnce(content, data.path, scene, gains, timeout);
            Report(outcome);
            const bool finished = outcome.result == Orbvale::GameState::GameFinish;
            if (finished && (!best || outcome.gameTime < best->gameTime)) best = std::move(outcome);
        }
        if (!best) {
            spdlog::error("no try finished {}", scene);
            return 1;
        }
        Orbvale::WriteTiltFile(out, best->steps);
        std::printf("%s\n", nlohmann::json({{"written", out.string()},
                                            {"gameTime", best->gameTime},
                                            {"steps", best->steps.size()}})
                                .dump()
                                .c_str());
    } catch (const std::runtime_error& error) {  // scene files, way points, the tilt file
        spdlog::error("{}", error.what());
        return 1;
    }
    return 0;
}
