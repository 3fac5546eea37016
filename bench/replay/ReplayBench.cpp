// Verifying an uploaded run re-simulates it: a minute of level 3 must check in well under the
// minute it took to play (the target is 1,000 times faster than real time, 60 ms).

#include "app/GameSetup.h"
#include "app/ProcessState.h"
#include "app/RunInput.h"
#include "app/ScriptedInput.h"
#include "ball/AdminVerifyControls.h"
#include "data/CurrentPlayer.h"
#include "data/StoredRecord.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "run/SharedGameData.h"
#include "session/SessionManager.h"
#include "session/SessionPlayStage.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace {

using namespace Orbvale;
namespace sd = Com::Quarnel::SharedData;

constexpr int MinuteOfSteps = 3000;
// Frames as long as the engine allows, so the time measured is the simulation's.
constexpr double FrameSeconds =
    Engine::Time::FixedStepSeconds * Engine::Time::MaxFixedStepsPerFrame;

std::filesystem::path ContentFolder() {
    const char* folder = std::getenv("ORBVALE_CONTENT_DIR");
    return folder ? std::filesystem::path(folder) : Engine::Content::Locate(std::nullopt);
}

std::unique_ptr<Engine::Runtime> MakeRuntime() {
    auto runtime = std::make_unique<Engine::Runtime>(
        Engine::RuntimeOptions{ContentFolder(), std::filesystem::temp_directory_path()});
    InstallGame(*runtime, std::make_shared<Engine::NullAudioDevice>());
    return runtime;
}

// Level 3 with its finish area switched off, so that a run lasts as long as it is played.
void LoadEndlessLevel3(Engine::Runtime& runtime) {
    runtime.LoadSceneNow("Level3");
    runtime.GetActiveScene().FindObject("Finish")->SetActive(false);
}

// A minute of level 3: its stored run down the course, then rolling to and fro in the finish
// area, which no longer ends the run.
std::shared_ptr<const sd::TrackSession> RecordMinute() {
    ResetProcessState();
    auto runtime = MakeRuntime();
    LoadEndlessLevel3(*runtime);
    std::vector<StepInput> steps =
        ReadTiltFile(std::filesystem::path(ORBVALE_RUNS_DIR) / "Level3.tilt");
    steps.resize(MinuteOfSteps);
    ScriptedInput input(std::move(steps), false);
    auto& session = *runtime->GetActiveScene().FindObjectOfType<SessionManager>();
    auto& stage = [&]() -> SessionPlayStage& {
        runtime->RunFrame(Engine::Time::FixedStepSeconds);
        return dynamic_cast<SessionPlayStage&>(*session.GetSession());
    }();
    while (stage.GetTrackSession().FrameCount() < MinuteOfSteps) {
        if (GameRun::State == GameState::GameFail)
            throw std::runtime_error("the ball fell off after " +
                                     std::to_string(stage.GetTrackSession().FrameCount()) +
                                     " steps");
        input.BeforeFrame(*runtime);
        runtime->RunFrame(Engine::Time::FixedStepSeconds);
    }
    return std::make_shared<const sd::TrackSession>(stage.GetTrackSession());
}

void BM_VerifyMinuteOfLevel3(benchmark::State& state) {
    const auto run = RecordMinute();
    ResetProcessState();
    SharedGameData& shared = SharedGameData::Instance();
    shared.Mode = GameMode::AdminVerifyStage;
    shared.SuppliedRun = run;
    auto runtime = MakeRuntime();
    bool verified = false;
    for (auto _ : state) {
        LoadEndlessLevel3(*runtime);
        auto* check = runtime->GetActiveScene().FindObjectOfType<AdminVerifyControls>(true);
        while (check->GetFrameIndex() < run->FrameCount() && GameRun::State != GameState::GameFail)
            runtime->RunFrame(FrameSeconds);
        verified = check->IsVerified() || check->GetFrameIndex() >= run->FrameCount();
        benchmark::DoNotOptimize(verified);
        if (check->GetFirstDeviatingFrame()) state.SkipWithError("the replay deviated");
    }
    shared.SuppliedRun = nullptr;
    // Stored as the game keeps a best run: the compact form, compressed, encrypted, Base64.
    const std::string stored =
        StoredRecord::Encode(run->GetSharedTrackSessionData(), CurrentPlayer::LocalKeys());
    state.counters["storedBase64Bytes"] = static_cast<double>(stored.size());
    state.counters["storedBytes"] = static_cast<double>(stored.size() / 4 * 3);
    state.counters["steps"] = run->FrameCount();
    state.counters["timesRealTime"] = benchmark::Counter(
        60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VerifyMinuteOfLevel3)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    Engine::Device::SetDataFolder(std::filesystem::temp_directory_path() / "orbvale-replay-bench");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
