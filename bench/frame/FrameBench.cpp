// What a player waits for in a window on a virtual display: the frames of a level in play, and
// the start-up of the game to its first drawn frame of the "Start" scene.
//
//   scripts/with-xvfb build/bench/frame_bench
//
// LevelFrame plays a level (the first, and the finale) under its stored tilt run and reports
// the median and the 99th percentile of 600 frame times (input, fixed steps, updates, drawing
// and presenting).
// StartToFirstFrame times the game's set-up, window, scene load and first frame in this
// process; ProcessToFirstFrame times a whole `orbvale --scene Start --frames 1` from exec to
// exit, which bounds the first frame from above (it includes loading the program and closing).

#include "app/GameSetup.h"
#include "app/ProcessState.h"
#include "app/RunInput.h"
#include "app/ScriptedInput.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/window/GameWindow.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int MeasuredFrames = 600;
// Frames played before measuring: the countdown, so that the ball is rolling.
constexpr int WarmUpFrames = 150;
constexpr double FrameTime = Engine::Time::FixedStepSeconds;

std::filesystem::path BenchData() {
    return std::filesystem::temp_directory_path() / "orbvale-frame-bench";
}

// A game in a window as `orbvale --scene NAME` makes it, without sound, on a scratch data folder.
class WindowedGame {
public:
    explicit WindowedGame(const char* scene)
        : runtime(Engine::RuntimeOptions{ORBVALE_CONTENT_DIR, BenchData()}) {
        Orbvale::InstallGame(runtime, std::make_shared<Engine::NullAudioDevice>());
        Orbvale::ResetProcessState();
        window = std::make_unique<Engine::GameWindow>(runtime, Engine::GameWindowOptions{});
        runtime.LoadSceneNow(scene);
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

void LevelFrame(benchmark::State& state, const char* level) {
    WindowedGame game(level);
    Orbvale::ScriptedInput run(Orbvale::ReadTiltFile(std::filesystem::path(ORBVALE_RUNS_DIR) /
                                                     (std::string(level) + ".tilt")),
                               false);
    const Engine::Subscription feed = run.FeedEveryFrame(game.GetRuntime());
    for (int frame = 0; frame < WarmUpFrames; ++frame) game.Frame();

    std::vector<double> milliseconds;
    milliseconds.reserve(MeasuredFrames);
    for (auto _ : state) {
        const auto start = Clock::now();
        game.Frame();
        const std::chrono::duration<double> took = Clock::now() - start;
        state.SetIterationTime(took.count());
        milliseconds.push_back(took.count() * 1000.0);
    }
    state.counters["median_ms"] = Percentile(milliseconds, 0.5);
    state.counters["p99_ms"] = Percentile(milliseconds, 0.99);
}
// The first level and the finale, the longest and busiest course.
BENCHMARK_CAPTURE(LevelFrame, Level1, "Level1")
    ->Iterations(MeasuredFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelFrame, Level12, "Level12")
    ->Iterations(MeasuredFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Clock::now();
        auto game = std::make_unique<WindowedGame>("Start");
        game->Frame();
        const std::chrono::duration<double> took = Clock::now() - start;
        state.SetIterationTime(took.count());
        game.reset();
    }
}
BENCHMARK(StartToFirstFrame)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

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
            state.SkipWithError("the game did not start");
            break;
        }
        state.SetIterationTime(took.count());
    }
}
BENCHMARK(ProcessToFirstFrame)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
