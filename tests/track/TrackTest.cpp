/*
 * Builds the engine that the track tests run on and gives them helpers to load scenes, step time
 * and find objects. Construction registers the component types before a test loads a scene, since
 * scene files name components by registered type. A failed lookup throws, which gtest reports as a
 * failure of the running test.
 */
#include "TrackTest.h"

#include "ball/BallComponents.h"
#include "camera/CameraComponents.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderComponents.h"
#include "session/SessionManager.h"
#include "track/TrackComponents.h"

namespace Orbvale::Testing {

TrackTest::TrackTest()
    : runtime(Engine::RuntimeOptions{ORBVALE_TRACK_TEST_CONTENT_DIR, std::nullopt}) {
    Engine::RegisterPhysics(runtime);
    Engine::RegisterRenderComponents(runtime.GetRegistry());
    RegisterBallComponents(runtime.GetRegistry());
    RegisterCameraComponents(runtime.GetRegistry());
    RegisterTrackComponents(runtime.GetRegistry());
    runtime.GetRegistry().Add<Projectile>("Projectile");
    GameRun::State = GameState::PreStart;
}

// The game state is process-wide; leave it as a fresh process has it.
TrackTest::~TrackTest() {
    GameRun::State = GameState::PreStart;
}

void TrackTest::RunSteps(int steps) {
    // Each frame is given exactly one fixed step of time, so RunSteps(25) advances the physics by
    // 25 steps.
    for (int i = 0; i < steps; ++i) runtime.RunFrame(Engine::Time::FixedDeltaTime);
}

Engine::GameObject& TrackTest::Object(std::string_view name) {
    Engine::GameObject* object = runtime.GetActiveScene().FindObject(name);
    if (!object) throw std::runtime_error("no object " + std::string(name));
    return *object;
}

std::string TrackTest::LoadError(std::string_view scene) {
    try {
        Load(scene);
    } catch (const Engine::SceneLoadError& error) {
        // Other exception types are not caught here and still fail the test.
        return error.what();
    }
    return {};
}

}  // namespace Orbvale::Testing
