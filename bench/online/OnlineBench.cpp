// The leaderboard's part of an online run, against the real service on 127.0.0.1 and through
// the game's own frame loop: from pressing Play on a leaderboard level to the countdown (the
// version, the handshake of a new process and the new game session), and from the upload check
// leaving to the places in the HUD's hands. The target for each is under 300 ms on loopback.
// The waits the game itself keeps (1.5 s from the finish to the check, 3 s to the success
// panel) are not counted.
#include "ServiceFixture.h"
#include "app/GameSetup.h"
#include "app/ProcessState.h"
#include "app/RunInput.h"
#include "app/ScriptedInput.h"
#include "data/CurrentPlayer.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/net/RuntimeWebClient.h"
#include "engine/net/WebClient.h"
#include "engine/platform/Device.h"
#include "leaderboard/client/ServiceUrl.h"
#include "run/GameRun.h"
#include "session/SessionManager.h"
#include "ui/UIController.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

namespace {

using namespace Orbvale;
using Steady = std::chrono::steady_clock;

// The service's clock runs far ahead while frames run free, so that a headless run's score
// fits the time the service allows it.
class FastClock : public Orbvale::Service::Handlers::Clock {
public:
    ServiceTests::DateTime Now() const override {
        const auto elapsed = (Steady::now() - origin) * 5000;
        return start + std::chrono::duration_cast<ServiceTests::ps::TimeSpan>(elapsed);
    }

private:
    ServiceTests::DateTime start = ServiceTests::DateTime::UtcNow();
    Steady::time_point origin = Steady::now();
};

std::filesystem::path ContentFolder() {
    const char* folder = std::getenv("ORBVALE_CONTENT_DIR");
    return folder ? std::filesystem::path(folder) : Engine::Content::Locate(std::nullopt);
}

struct OnlineLevel {
    FastClock clock;
    ServiceTests::RunningService service{
        [](Orbvale::Service::App::ServiceOptions& options) {
            options.Levels = ContentFolder() / "Text" / "levels";
        },
        &clock};
    Com::Quarnel::Tallyo::DTO::Player player;
    std::filesystem::path data = std::filesystem::temp_directory_path() / "orbvale-online-bench";

    OnlineLevel() {
        ServiceTests::Device device(service);
        player = device.Register(service, "Bench");
        Com::Quarnel::Tallyo::ServiceUrl::SetCommandLineValue(service.Url());
        std::filesystem::create_directories(data);
        Engine::Device::SetDataFolder(data);
    }

    // A fresh process: no connection yet, the player signed in.
    std::unique_ptr<Engine::Runtime> Start() {
        ResetProcessState();
        auto runtime =
            std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{ContentFolder(), data});
        InstallGame(*runtime, std::make_shared<Engine::NullAudioDevice>());
        StartAdvertScheduleNow();
        CurrentPlayer::PlayerInfo().OnlinePlayer = player;
        CurrentPlayer::SavePlayerInfo();
        return runtime;
    }
};

// Frames of the fixed step until done; a frame waits a little for a request on its way, as
// the headless driver does.
void RunUntil(Engine::Runtime& runtime, const std::function<bool()>& done) {
    const Engine::WebClient& web = Engine::RuntimeWebClient(runtime);
    for (int frame = 0; frame < 100000; ++frame) {
        if (done()) return;
        if (web.InFlight() > 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
        runtime.RunFrame(Engine::Time::FixedStepSeconds);
    }
    throw std::runtime_error("not reached");
}

SessionManager& Session(Engine::Runtime& runtime) {
    return *runtime.GetActiveScene().FindObjectOfType<SessionManager>();
}

void BM_PlayToCountdown(benchmark::State& state) {
    OnlineLevel level;
    for (auto _ : state) {
        auto runtime = level.Start();
        const auto pressed = Steady::now();
        runtime->LoadSceneNow("Level1");
        RunUntil(*runtime, [&] { return Session(*runtime).GetSession() != nullptr; });
        state.SetIterationTime(std::chrono::duration<double>(Steady::now() - pressed).count());
        if (!Session(*runtime).IsOnline()) throw std::runtime_error("the run is not online");
    }
}
BENCHMARK(BM_PlayToCountdown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_UploadCheckToPlaces(benchmark::State& state) {
    OnlineLevel level;
    for (auto _ : state) {
        auto runtime = level.Start();
        runtime->LoadSceneNow("Level1");
        ScriptedInput input(ReadTiltFile(std::filesystem::path(ORBVALE_RUNS_DIR) / "Level1.tilt"),
                            false);
        const Engine::WebClient& web = Engine::RuntimeWebClient(*runtime);
        RunUntil(*runtime, [&] {
            input.BeforeFrame(*runtime);
            return GameRun::State == GameState::SavingRecord;
        });
        // The check leaves 1.5 s of game time after the finish.
        RunUntil(*runtime, [&] { return web.InFlight() > 0; });
        const auto sent = Steady::now();
        UIController& hud = *Session(*runtime).GetUI();
        RunUntil(*runtime, [&] { return hud.responseCanSendSessionMessageArgs.has_value(); });
        state.SetIterationTime(std::chrono::duration<double>(Steady::now() - sent).count());
        if (hud.responseCanSendSessionMessageArgs->Places().empty())
            throw std::runtime_error("no places came");
    }
}
BENCHMARK(BM_UploadCheckToPlaces)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
