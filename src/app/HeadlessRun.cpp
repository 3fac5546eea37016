/*
 * Drives the game without a window. RunHeadless turns down option combinations that cannot work,
 * then Play runs a scene frame by frame and prints one JSON line with the outcome; --admin-verify
 * goes to RunAdminVerifier instead. Play puts the mode and the recording into SharedGameData
 * before it loads the scene, waits for a SessionManager to appear and from then on watches the
 * static GameRun::State for the end. Runtime errors thrown on the way become exit code 1, while 3
 * stands for a recording that --verify did not confirm.
 */
#include "app/HeadlessRun.h"

#include "app/AdminVerifier.h"
#include "app/GameSetup.h"
#include "app/RunInput.h"
#include "app/ScriptedInput.h"
#include "app/StepObserver.h"
#include "ball/AdminVerifyControls.h"
#include "ball/BallController.h"
#include "ball/LocalPlayerInput.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/net/RuntimeWebClient.h"
#include "engine/net/WebClient.h"
#include "engine/ui/Canvas.h"
#include "run/SharedGameData.h"
#include "session/OnlineSession.h"
#include "session/SessionManager.h"
#include "session/SessionPlayStage.h"
#include "toolbox/compression/Compression.h"
#include "toolbox/serialization/Serialization.h"
#include "ui/UIController.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Orbvale {

namespace sd = Com::Quarnel::SharedData;
namespace pt = Com::Quarnel::PackrelToolbox;

// The parser keeps references to the fields of options, so options must outlive the parse. Rules
// that tie values of several options together, such as --keys with the keyboard scheme, are
// checked in RunHeadless.
void AddHeadlessOptions(CLI::App& app, HeadlessOptions& options) {
    app.add_option("--controls", options.controls, "Scheme that --keys drives")
        ->check(CLI::IsMember({"tilt", "keyboard"}));
    app.add_option("--keys", options.keyFile, "Keys held in each fixed step of the run")
        ->check(CLI::ExistingFile);
    app.add_option("--record", options.recordFile, "Write the run's recording here");
    app.add_option("--replay", options.replayFile, "Replay a recording written by --record")
        ->check(CLI::ExistingFile);
    app.add_option("--verify", options.verifyFile, "Check a recording's positions step by step")
        ->check(CLI::ExistingFile);
    app.add_flag("--real-time", options.realTime,
                 "Let each frame take its frame time on the wall clock, as a played run does (a "
                 "leaderboard refuses a score shorter than the time the run took)");
    app.add_option("--timeout", options.timeoutSeconds, "Game seconds before a run times out")
        ->check(CLI::Range(1.0, 86400.0));
    auto* adminVerify = app.add_flag("--admin-verify", options.adminVerify,
                                     "Verify uploaded runs for the service at --service-url");
    app.add_option("--admin-keys", options.adminKeys,
                   "The administrator's key file (the service's DATA/admin/verifier.keys)")
        ->needs(adminVerify);
    app.add_flag("--once", options.once, "Verify one run, deliver its verdict and exit")
        ->needs(adminVerify);
}

namespace {

std::shared_ptr<const sd::TrackSession> ReadRecording(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    // A file that could not be opened has its fail bit set without the end-of-file bit and is
    // caught here.
    if (!in.good() && !in.eof()) throw std::runtime_error(file.string() + ": cannot be read");
    // Whatever decompression or deserialization throws is turned into a runtime_error that names
    // the file, the kind RunHeadless reports.
    try {
        return std::make_shared<const sd::TrackSession>(
            pt::Serialization::Deserialize<sd::TrackSession>(pt::Compression::Decompress(bytes)));
    } catch (const std::exception& error) {
        throw std::runtime_error(file.string() + ": not a recorded run: " + error.what());
    }
}

void WriteRecording(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(file.string() + ": cannot be written");
}

// SavingRecord counts as a finish because the run itself is over by then: a time limit that
// strikes during the saving or the upload still reports "finish". States in which the run has not
// ended fall to "timeout".
const char* ResultName(GameState state) {
    switch (state) {
        case GameState::GameFinish:
        case GameState::SavingRecord:
            return "finish";
        case GameState::GameFail:
            return "fail";
        default:
            return "timeout";
    }
}

// The screen a headless run lays its widgets out for, so that taps find them where a window of
// the default size would show them.
constexpr Engine::Vector2 ScreenPixels{1280.0f, 720.0f};

// Called before each frame rather than once, since a scene loaded by the previous frame brings
// canvases of its own.
void LayOutWidgets(Engine::Scene& scene) {
    for (Engine::Canvas* canvas : scene.FindObjectsOfType<Engine::Canvas>(true))
        canvas->SetScreenSize(ScreenPixels);
}

// Without an online session the report holds "online" alone. "uploadSaved" has three values: true,
// false, and null while there is no answer about the upload.
nlohmann::json OnlineReport(SessionManager& session) {
    nlohmann::json report = {{"online", session.IsOnline()}};
    const OnlineSession* online = session.GetOnlineSession();
    if (!online) return report;
    report["gameSessionId"] = session.GetGameSession().GameSessionID.ToString();
    const std::optional<bool>& saved = online->GetUploadSaved();
    report["uploadSaved"] = saved ? nlohmann::json(*saved) : nlohmann::json(nullptr);
    nlohmann::json places = nlohmann::json::object();
    if (const auto& answer = session.GetUI()->responseCanSendSessionMessageArgs) {
        const auto& types = answer->HighScoreTypes();
        // Types and places are matched by index, and the shorter list sets the end. Types
        // {AllTime, another} with places {3, 1} give "allTime": 3 and "month": 1.
        for (std::size_t i = 0; i < types.size() && i < answer->Places().size(); ++i)
            places[types[i] == Com::Quarnel::Tallyo::DTO::TopScoreType::AllTime ? "allTime"
                                                                                : "month"] =
                answer->Places()[i];
    }
    report["places"] = places;
    return report;
}

// The level the run is played in, once the driver has reached it.
struct Level {
    Engine::Scene* scene = nullptr;
    SessionManager* session = nullptr;
    StepObserver* observer = nullptr;
    bool schemeChosen = false;
};

int Play(const HeadlessOptions& options) {
    SharedGameData& shared = SharedGameData::Instance();
    std::shared_ptr<const sd::TrackSession> reference;
    if (options.replayFile || options.verifyFile) {
        // RunHeadless has ruled out both files at once, so the file read here and the mode chosen
        // below belong together.
        reference = ReadRecording(options.replayFile ? *options.replayFile : *options.verifyFile);
        shared.Mode = options.verifyFile ? GameMode::AdminVerifyStage : GameMode::ViewLocalStage;
        shared.SuppliedRun = reference;
    }
    std::optional<ScriptedInput> scripted;
    if (options.tiltFile) scripted.emplace(ReadTiltFile(*options.tiltFile), false);
    // Given both a tilt file and a key file, the keys replace the tilt.
    if (options.keyFile) scripted.emplace(ReadKeyFile(*options.keyFile), true);

    Engine::Runtime runtime(
        Engine::RuntimeOptions{Engine::Content::Locate(options.contentDir), options.dataDir});
    InstallGame(runtime, std::make_shared<Engine::NullAudioDevice>());
    StartAdvertScheduleNow();
    runtime.LoadSceneNow(options.scene);
    ScriptedActions actions(options.actions);
    const Engine::WebClient& web = Engine::RuntimeWebClient(runtime);
    Level level;

    // A level's run ends when its outcome is settled: a fall at once, a finish once its saving
    // and its upload are done. A scene without a run ends after its frames, or a second after
    // the last scripted action once no request is on its way.
    const long maxFrames = static_cast<long>(options.timeoutSeconds / options.frameTime) + 1;
    const auto started = std::chrono::steady_clock::now();
    long frame = 0;
    for (; frame < maxFrames; ++frame) {
        Engine::Scene& scene = runtime.GetActiveScene();
        if (!level.scene) {
            if (auto* session = scene.FindObjectOfType<SessionManager>()) {
                // The observer joins before this pass runs its frame, so it is there from the
                // first frame that is run with the level found. For a run that is neither replayed
                // nor verified, reference is null.
                level = {&scene, session,
                         &scene.CreateObject("HeadlessObserver")
                              .AddComponent<StepObserver>(*session, reference)};
            } else if (actions.Empty() ? frame >= options.frames
                                       : actions.Finished(runtime) && web.InFlight() == 0) {
                // The frame count starts at 0, so without actions exactly options.frames frames
                // have run here, if the time limit allows that many.
                break;
            }
        } else {
            // The restart after a fall, or a view leaving, ends the run too.
            if (&scene != level.scene) break;
            const GameState state = GameRun::State;
            const OnlineSession* online = level.session->GetOnlineSession();
            if (state == GameState::GameFail) break;
            // Offline, a finish ends the loop at once. SavingRecord matches neither test, so the
            // frames go on until the saving is over.
            if (state == GameState::GameFinish && (!online || online->IsUploadSettled())) break;
        }
        LayOutWidgets(scene);
        if (auto press = actions.Next(runtime, static_cast<int>(frame)))
            DeliverWithoutWindow(scene, *press);
        // The input for a frame has to be in place before RunFrame takes its step.
        if (scripted) scripted->BeforeFrame(runtime);
        // Game time runs on while the leaderboard answers; a real pause keeps that to a
        // few game seconds for a reply that takes a few milliseconds.
        if (options.realTime) {
            // The due time is reckoned from the start, not from the previous frame, so that
            // oversleeping does not add up: at 0.05 s a frame, frame 100 is due 5 s after the
            // start however late frame 99 was.
            std::this_thread::sleep_until(
                started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(options.frameTime * frame)));
        } else if (web.InFlight() > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        runtime.RunFrame(options.frameTime);
        if (level.scene && !level.schemeChosen && options.controls == "keyboard") {
            // After the level's first frame, so that the input's own scheme choice has run.
            if (auto* input = level.scene->FindObjectOfType<LocalPlayerInput>())
                input->SetControlType(ControlType::Keyboard);
            // Set even when no input was found, so the choice is tried once and a later change of
            // scheme within the level stands.
            level.schemeChosen = true;
        }
    }
    // Actions left over make the run an error, even if the level was finished: the script did not
    // play out as written.
    if (!actions.Done())
        throw std::runtime_error("the run ended before " + actions.Waiting()->Describe());
    // A scene without a run has no result to judge, so it reports its counters and exits with 0,
    // also when the time limit ended it.
    if (!level.scene) {
        const Engine::Time& time = runtime.GetTime();
        const nlohmann::json line = {{"scene", runtime.GetActiveScene().GetName()},
                                     {"frames", time.GetFrameCount()},
                                     {"steps", time.GetFixedStepCount()},
                                     {"gameTime", time.GetTime()}};
        std::printf("%s\n", line.dump().c_str());
        return 0;
    }
    // Everything below follows the pointers in level, which must not be used once another scene is
    // active.
    if (&runtime.GetActiveScene() != level.scene)
        throw std::runtime_error("the level was left before its run ended");

    SessionManager& session = *level.session;
    const GameState state = GameRun::State;
    const Engine::Vector3 position = session.GetBall()->GetTransform().GetPosition();
    nlohmann::json line = {{"scene", level.scene->GetName()},
                           {"result", ResultName(state)},
                           {"gameTime", session.GetGameTime()},
                           {"steps", level.observer->GetSteps()},
                           {"position", {position.x, position.y, position.z}}};
    line.update(OnlineReport(session));
    // A replay's deviation is measured by the observer, a verification's by the level's own
    // AdminVerifyControls; only one of the two writes this key.
    if (options.replayFile) line["maxDeviation"] = level.observer->GetMaxDeviation();
    int exitCode = 0;
    if (options.verifyFile) {
        auto* verify = level.scene->FindObjectOfType<AdminVerifyControls>();
        if (!verify) throw std::runtime_error("the level has no position check");
        line["verified"] = verify->IsVerified();
        line["maxDeviation"] = verify->GetMaxDeviation();
        const auto first = verify->GetFirstDeviatingFrame();
        line["firstDeviatingStep"] = first ? nlohmann::json(*first) : nlohmann::json(nullptr);
        // The report is still printed, so a caller can read where the recording went astray as
        // well as the exit code.
        if (!verify->IsVerified()) exitCode = 3;
    }
    if (options.recordFile) {
        // A replay or a verification has another kind of session, so --record together with either
        // fails here, after the run has been played.
        auto* stage = dynamic_cast<SessionPlayStage*>(session.GetSession());
        if (!stage) throw std::runtime_error("only a played run can be recorded");
        // Written before the report is printed: when writing throws, no result line appears that
        // could pass for a complete run.
        WriteRecording(*options.recordFile, stage->GetTrackData());
    }
    std::printf("%s\n", line.dump().c_str());
    return exitCode;
}

}  // namespace

int RunHeadless(const HeadlessOptions& options) {
    // Comes first because the checks below concern only the options that Play uses.
    if (options.adminVerify) return RunAdminVerifier(options);
    // Scripted input is set once per frame but describes fixed steps, so the two must advance
    // together. The comparison is exact: a frame time that is merely close is refused too.
    if ((options.tiltFile || options.keyFile) &&
        options.frameTime != Engine::Time::FixedStepSeconds) {
        spdlog::error("scripted input needs one fixed step per frame (--frame-time {})",
                      Engine::Time::FixedStepSeconds);
        return 1;
    }
    if (options.keyFile && options.controls != "keyboard") {
        spdlog::error("--keys drives the keyboard scheme: add --controls keyboard");
        return 1;
    }
    // With both given, Play would load the replay's file but run it in the verification mode.
    if (options.replayFile && options.verifyFile) {
        spdlog::error("--replay and --verify exclude each other");
        return 1;
    }
    try {
        return Play(options);
    } catch (const Engine::SceneLoadError& error) {
        spdlog::error("{}", error.what());
    } catch (const std::runtime_error& error) {
        spdlog::error("{}", error.what());
    }
    return 1;
}

}  // namespace Orbvale
