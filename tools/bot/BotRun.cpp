/*
 * Runs one complete try inside a runtime of its own and turns it into a TryOutcome. Before each
 * live frame the ball's state goes to the Autopilot, whose answer is both recorded and fed to the
 * runtime, so the recording holds exactly what drove the ball. Process-wide state, such as
 * GameRun::State, is reset before the level loads, because the caller plays many tries in one
 * process.
 */
#include "BotRun.h"

#include "BotPath.h"
#include "app/GameSetup.h"
#include "app/ProcessState.h"
#include "app/ScriptedInput.h"
#include "ball/BallController.h"
#include "ball/LocalPlayerInput.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/KeyValueStore.h"
#include "run/SharedGameData.h"
#include "session/SessionManager.h"

#include <memory>
#include <stdexcept>

namespace Orbvale::Bot {

namespace {

// Game seconds per frame. It also converts the timeout into a frame count: 180 seconds give 180 /
// 0.02 + 1 = 9001 frames.
constexpr double Step = 0.02;

BallView ViewOf(const BallController& ball, const LocalPlayerInput& input) {
    const Engine::Rigidbody& body = ball.GetBody();
    // The push is asked for at full input, 1.0, then divided by the mass: a push.speed of 10 on a
    // mass of 2 scales the direction by 5.
    const Steering::Push push = input.PushFor(1.0f);
    return {ball.GetTransform().GetPosition(), body.GetVelocity(),
            push.direction * (push.speed / body.GetMass())};
}

}  // namespace

TryOutcome PlayOnce(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir,
                    const std::string& scene, Gains gains, double timeoutSeconds) {
    Engine::Runtime runtime(Engine::RuntimeOptions{contentDir, dataDir});
    InstallGame(runtime, std::make_shared<Engine::NullAudioDevice>());
    // Every try starts as a fresh install: no records that would change the level's flow.
    Engine::KeyValueStore::Instance().DeleteAll();
    ResetProcessState();
    StartAdvertScheduleNow();

    runtime.LoadSceneNow(scene);
    // Kept by reference so that its address can reveal a scene change. The session and input
    // pointers are looked up in this scene and must not be used once another one is active.
    Engine::Scene& level = runtime.GetActiveScene();
    auto* session = level.FindObjectOfType<SessionManager>();
    auto* input = level.FindObjectOfType<LocalPlayerInput>();
    if (!session || !input) throw std::runtime_error(scene + " is not a level");
    Autopilot pilot(ReadBotPath(level), gains);

    TryOutcome outcome;
    outcome.gains = gains;
    const long frames = static_cast<long>(timeoutSeconds / Step) + 1;
    for (long frame = 0; frame < frames && &runtime.GetActiveScene() == &level; ++frame) {
        // The same moment at which a scripted run feeds its next line.
        if (GameRun::State == GameState::GameOn) {
            const BallController* ball = session->GetBall();
            // Without a ball an empty input is still recorded, so the steps keep one entry per
            // live frame and later ones do not shift in a replay.
            outcome.steps.push_back(ball ? pilot.Steer(ViewOf(*ball, *input)) : StepInput{});
            FeedStep(runtime, outcome.steps.back(), false);
        }
        runtime.RunFrame(Step);
        if (GameRun::State == GameState::GameFail || GameRun::State == GameState::GameFinish) break;
    }
    // This check has to come before the session is read below, since the session was found in the
    // level.
    if (&runtime.GetActiveScene() != &level)
        throw std::runtime_error(scene + " was left before its run ended");
    outcome.result = GameRun::State;
    outcome.gameTime = session->GetGameTime();
    outcome.reached = pilot.GetReached();
    outcome.waypointCount = pilot.GetWaypointCount();
    if (const BallController* ball = session->GetBall())
        outcome.position = ball->GetTransform().GetPosition();
    return outcome;
}

}  // namespace Orbvale::Bot
