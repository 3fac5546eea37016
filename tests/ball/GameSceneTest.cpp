/*
 * Sets up the ball scene with physics and silent audio, and advances it one fixed step per frame.
 * All component types are registered before the constructor loads the scene that uses them.
 * GameRun::State is global, so it is saved first and restored by the destructor.
 */
#include "GameSceneTest.h"

#include "audio/AudioComponents.h"
#include "ball/BallComponents.h"
#include "ball/BallController.h"
#include "ball/LocalPlayerInput.h"
#include "camera/CameraComponents.h"
#include "camera/FollowBall.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderComponents.h"
#include "session/SessionManager.h"

namespace Orbvale::Testing {

GameSceneTest::GameSceneTest()
    : runtime(Engine::RuntimeOptions{ORBVALE_BALL_TEST_CONTENT_DIR, std::nullopt}),
      previousState(GameRun::State) {
    Engine::RegisterPhysics(runtime);
    Engine::InstallAudio(runtime, std::make_shared<Engine::NullAudioDevice>());
    RegisterAudioComponents(runtime.GetRegistry());
    Engine::RegisterRenderComponents(runtime.GetRegistry());
    RegisterBallComponents(runtime.GetRegistry());
    RegisterCameraComponents(runtime.GetRegistry());
    LoadScene();
}

void GameSceneTest::LoadScene() {
    runtime.LoadSceneNow("BallOnFloor");
    GameRun::State = GameState::GameOn;
    // Looked up again after every load, since pointers into the previous scene no longer hold.
    ball = &Get<BallController>("Ball");
    rig = &Get<FollowBall>("CameraRig");
    input = &Get<LocalPlayerInput>("Input");
    input->SetBall(ball);
}

GameSceneTest::~GameSceneTest() {
    GameRun::State = previousState;
}

void GameSceneTest::RunSteps(int steps) {
    // A frame of exactly one fixed step keeps frames and physics steps equal in number, so 50
    // calls make one second.
    for (int i = 0; i < steps; ++i) runtime.RunFrame(Engine::Time::FixedDeltaTime);
}

}  // namespace Orbvale::Testing
