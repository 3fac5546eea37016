// What a player waits for in a window on a virtual display: the frames of every level's run,
// and the start-up of the game to its first drawn frame of the "Start" scene.
//
//   scripts/with-xvfb --screen 1920x1920 build/bench/frame_bench
//
// LevelRun/<level>/<size>/<quality> plays a level under its stored tilt run (tests/runs) in a
// window of that size at that graphics quality (Auto, what a player gets by default, and
// High), from the first live step of the run (after the tutorial and the countdown, which
// are played but not timed) to the end of the run at the finish, and reports over the run's
// frames (input, fixed steps, updates, drawing and presenting, finished by the GL) the median,
// the 90th and 99th percentiles and the median of the slowest tenth of the run, which shows
// whether frames grow slower as the run goes on. Each level gets a fresh game in a fresh
// window, with the process-wide game state reset before it.
// StartToFirstFrame times the game's set-up, window, scene load and first frame in this
// process; ProcessToFirstFrame times a whole `orbvale --scene Start --frames 1` from exec to
// exit, which bounds the first frame from above (it includes loading the program and closing).
//
// --brief (for CI) times one iteration of everything and at most BriefRunFrames frames of
// each run.

#include "app/GameSetup.h"
#include "app/ProcessState.h"
#include "app/RunInput.h"
#include "app/ScriptedInput.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/display/FrameSettings.h"
#include "engine/platform/display/GraphicsQuality.h"
#include "engine/platform/window/GameWindow.h"
#include "run/GameRun.h"
#include "run/GameState.h"
#include "support/BriefFlag.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Orbvale::GameRun;
using Orbvale::GameState;

// A scripted run feeds one line of its file per fixed step, so each frame is one step.
constexpr double FrameTime = Engine::Time::FixedStepSeconds;
// Frames the tutorial and countdown may take before the run must have started.
constexpr int MaxPreStartFrames = 3000;
constexpr int BriefRunFrames = 30;
constexpr int FirstFrameIterations = 10;

bool brief = false;
// Set by a benchmark that could not measure, so that the program fails (CI runs it).
bool failed = false;

void Fail(benchmark::State& state, const char* why) {
    state.SkipWithError(why);
    failed = true;
}

struct WindowSize {
    const char* name;
    int width;
    int height;
};
// A laptop's window, and a phone's screen held upright.
constexpr WindowSize Sizes[] = {{"1280x720", 1280, 720}, {"1080x1920", 1080, 1920}};
constexpr Engine::GraphicsQuality Qualities[] = {Engine::GraphicsQuality::Auto,
                                                 Engine::GraphicsQuality::High};

std::filesystem::path BenchData() {
    return std::filesystem::temp_directory_path() / "orbvale-frame-bench";
}

// A game in a window as `orbvale --scene NAME` makes it, without sound, on a scratch data folder.
class WindowedGame {
public:
    WindowedGame(const std::string& scene, const WindowSize& size,
                 Engine::GraphicsQuality quality = Engine::GraphicsQuality::Auto)
        : runtime(Engine::RuntimeOptions{ORBVALE_CONTENT_DIR, BenchData()}) {
        Orbvale::InstallGame(runtime, std::make_shared<Engine::NullAudioDevice>());
        // What the level before left in the process must not reach this one.
        Orbvale::ResetProcessState();
        Engine::GameWindowOptions options;
        options.window.width = size.width;
        options.window.height = size.height;
        window = std::make_unique<Engine::GameWindow>(runtime, options);
        Orbvale::StartAdvertScheduleNow();
        runtime.LoadSceneNow(scene);
        // After the scene's settings have been read from the store, as the settings screen
        // would choose it.
        Engine::FrameSettings::Of(runtime).SetGraphicsQuality(quality);
    }
    // One frame at the fixed frame time, finished by the GL before it returns.
    void Frame() {
        Engine::GameWindowRun one;
        one.frames = 1;
        one.frameTimeSeconds = FrameTime;
        window->Run(one);
        glFinish();
    }
    Engine::Runtime& GetRuntime() { return runtime; }

private:
    Engine::Runtime runtime;
    std::unique_ptr<Engine::GameWindow> window;
};

double Percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

// The highest median of the run's ten consecutive tenths.
double SlowestTenth(const std::vector<double>& values) {
    double slowest = 0.0;
    for (std::size_t tenth = 0; tenth < 10; ++tenth) {
        const auto begin = values.begin() + static_cast<long>(values.size() * tenth / 10);
        const auto end = values.begin() + static_cast<long>(values.size() * (tenth + 1) / 10);
        if (begin != end) slowest = std::max(slowest, Percentile({begin, end}, 0.5));
    }
    return slowest;
}

void LevelRun(benchmark::State& state, const std::string& level, const WindowSize& size,
              Engine::GraphicsQuality quality) {
    const std::vector<Orbvale::StepInput> steps =
        Orbvale::ReadTiltFile(std::filesystem::path(ORBVALE_RUNS_DIR) / (level + ".tilt"));
    std::vector<double> milliseconds;
    for (auto _ : state) {
        WindowedGame game(level, size, quality);
        Orbvale::ScriptedInput run(steps, false);
        const Engine::Subscription feed = run.FeedEveryFrame(game.GetRuntime());
        for (int frame = 0; GameRun::State == GameState::PreStart; ++frame) {
            if (frame == MaxPreStartFrames) {
                Fail(state, "the run did not start");
                return;
            }
            game.Frame();
        }
        milliseconds.clear();
        double seconds = 0.0;
        while (GameRun::State == GameState::GameOn &&
               !(brief && milliseconds.size() == BriefRunFrames)) {
            const auto start = Clock::now();
            game.Frame();
            const std::chrono::duration<double> took = Clock::now() - start;
            seconds += took.count();
            milliseconds.push_back(took.count() * 1000.0);
        }
        if (GameRun::State == GameState::GameFail) {
            Fail(state, "the ball fell off");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["frames"] = static_cast<double>(milliseconds.size());
    state.counters["median_ms"] = Percentile(milliseconds, 0.5);
    state.counters["p90_ms"] = Percentile(milliseconds, 0.9);
    state.counters["p99_ms"] = Percentile(milliseconds, 0.99);
    state.counters["slowest_tenth_ms"] = SlowestTenth(milliseconds);
}

// Level1, Level2 ... Level12: the levels that have a stored run, in their order.
std::vector<std::string> LevelsWithRuns() {
    constexpr std::string_view prefix = "Level";
    std::vector<std::pair<int, std::string>> found;
    for (const auto& entry : std::filesystem::directory_iterator(ORBVALE_RUNS_DIR)) {
        if (entry.path().extension() != ".tilt") continue;
        const std::string level = entry.path().stem().string();
        if (!level.starts_with(prefix)) continue;
        const std::string_view digits = std::string_view(level).substr(prefix.size());
        int number = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (error == std::errc() && end == digits.data() + digits.size())
            found.emplace_back(number, level);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> levels;
    for (auto& [number, level] : found) levels.push_back(std::move(level));
    return levels;
}

void StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Clock::now();
        auto game = std::make_unique<WindowedGame>("Start", Sizes[0]);
        game->Frame();
        const std::chrono::duration<double> took = Clock::now() - start;
        state.SetIterationTime(took.count());
        game.reset();
    }
}

void ProcessToFirstFrame(benchmark::State& state) {
    const std::filesystem::path data = BenchData();
    for (auto _ : state) {
        const auto start = Clock::now();
        const pid_t child = fork();
        if (child == 0) {
            execl(ORBVALE_GAME_EXECUTABLE, ORBVALE_GAME_EXECUTABLE, "--scene", "Start", "--frames",
                  "1", "--frame-time", "0.02", "--data-dir", data.c_str(), "--content-dir",
                  ORBVALE_CONTENT_DIR, static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        const std::chrono::duration<double> took = Clock::now() - start;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            Fail(state, "the game did not start");
            break;
        }
        state.SetIterationTime(took.count());
    }
}

void RegisterBenchmarks() {
    for (const std::string& level : LevelsWithRuns())
        for (const WindowSize& size : Sizes)
            for (const Engine::GraphicsQuality quality : Qualities) {
                const std::string name = "LevelRun/" + level + "/" + size.name + "/" +
                                         std::string(Engine::GraphicsQualityName(quality));
                benchmark::RegisterBenchmark(name.c_str(),
                                             [level, &size, quality](benchmark::State& state) {
                                                 LevelRun(state, level, size, quality);
                                             })
                    ->Iterations(1)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
            }
    const int firstFrameIterations = brief ? 1 : FirstFrameIterations;
    benchmark::RegisterBenchmark("StartToFirstFrame", StartToFirstFrame)
        ->Iterations(firstFrameIterations)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ProcessToFirstFrame", ProcessToFirstFrame)
        ->Iterations(firstFrameIterations)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    brief = Orbvale::Bench::TakeBriefFlag(argc, argv);
    RegisterBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return failed ? 1 : 0;
}
