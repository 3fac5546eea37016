/*
 * Sets up the game for a test and plays it frame by frame: for a span of game time, until a
 * condition holds, or from a stored tilt file. The constructor clears the store and game state
 * that tests in one process share. After Load, the helpers look up the session, HUD, widgets and
 * labels in the scene that is active at that moment, so what they return belongs to that scene. A
 * lookup that finds nothing throws, so no test goes on with a null pointer.
 */
#include "game_support/LevelSceneTest.h"

#include "app/GameSetup.h"
#include "app/ProcessState.h"
#include "app/RunInput.h"
#include "app/ScriptedInput.h"
#include "data/Levels.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Scene.h"
#include "engine/platform/Device.h"
#include "engine/store/KeyValueStore.h"
#include "engine/support/TemporaryFolder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "run/SharedGameData.h"
#include "session/SessionManager.h"
#include "session/SessionPlayStage.h"
#include "ui/AdController.h"
#include "ui/UIController.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace Orbvale::Testing {

std::filesystem::path ContentFolder() {
    const char* folder = std::getenv("ORBVALE_CONTENT_DIR");
    if (!folder) throw std::runtime_error("ORBVALE_CONTENT_DIR is not set");
    return folder;
}

namespace {

// One data folder for the whole test process: the store is process-wide.
const std::filesystem::path& DataFolder() {
    // Created on the first call and destroyed at process exit, so fixtures that follow each other
    // get the same path.
    static const Engine::Testing::TemporaryFolder folder;
    return folder.Path();
}

}  // namespace

LevelSceneTest::LevelSceneTest() : LevelSceneTest(ContentFolder()) {}

LevelSceneTest::LevelSceneTest(const std::filesystem::path& content)
    : runtime(Engine::RuntimeOptions{content, DataFolder()}) {
    Engine::Device::SetDataFolder(DataFolder());
    InstallGame(runtime, std::make_shared<Engine::NullAudioDevice>());
    // The store outlives the fixture, so entries left by an earlier test are removed before this
    // one starts.
    Engine::KeyValueStore::Instance().DeleteAll();
    Engine::KeyValueStore::Instance().Save();
    ResetProcessState();
    StartAdvertScheduleNow();
}

LevelSceneTest::~LevelSceneTest() {
    // The supplied run sits in a process-wide instance; clearing it keeps one test's run from
    // reaching the next.
    SharedGameData::Instance().SuppliedRun = nullptr;
}

void LevelSceneTest::Load(const std::string& scene) {
    runtime.LoadSceneNow(scene);
}

void LevelSceneTest::RunSeconds(double seconds, double frameTime) {
    // Repeated addition drifts, so the bound is lowered a little. With 1.0 s in frames of 0.1 s,
    // ten additions give 0.9999999999999999; that is below 1.0 but not below 1.0 - 1e-9, so 10
    // frames run and not 11.
    for (double run = 0; run < seconds - 1e-9; run += frameTime) runtime.RunFrame(frameTime);
}

void LevelSceneTest::RunUntil(const std::function<bool()>& done, double limitSeconds,
                              double frameTime) {
    for (double run = 0; run < limitSeconds; run += frameTime) {
        if (done()) return;
        runtime.RunFrame(frameTime);
    }
    // Covers a condition that came true in the last frame. FAIL returns from this method only, so
    // the calling test carries on after it.
    if (!done()) FAIL() << "not reached within " << limitSeconds << " s";
}

Com::Quarnel::SharedData::TrackSession LevelSceneTest::PlayShippedRun(const std::string& scene) {
    PlayShippedRunUntil(scene, [] {
        const GameState state = GameRun::State;
        return state == GameState::GameFail || state == GameState::GameFinish;
    });
    // The cast gives null both for no session and for a session of another kind.
    auto* stage = dynamic_cast<SessionPlayStage*>(Session().GetSession());
    if (!stage) throw std::runtime_error("the run had no play stage");
    return stage->GetTrackSession();
}

void LevelSceneTest::PlayShippedRunUntil(const std::string& scene,
                                         const std::function<bool()>& until) {
    Load(scene);
    const std::filesystem::path runFile =
        std::filesystem::path(ORBVALE_RUNS_DIR) / (scene + ".tilt");
    ScriptedInput input(ReadTiltFile(runFile), false);
    Engine::Scene* level = &runtime.GetActiveScene();
    // A change of scene ends the run too, as does the time limit. `until` is asked before each
    // frame, so the state in which it first holds is not advanced any further.
    for (double run = 0; run < ShippedRunLimitSeconds && &runtime.GetActiveScene() == level;
         run += Step) {
        if (until()) break;
        input.BeforeFrame(runtime);
        runtime.RunFrame(Step);
    }
}

Engine::WidgetInput& LevelSceneTest::Widgets() {
    auto* widgets = runtime.GetActiveScene().GetSystem<Engine::WidgetInput>();
    if (!widgets) throw std::runtime_error("the scene takes no widget input");
    return *widgets;
}

void LevelSceneTest::PressOn(const std::string& objectName) {
    Engine::GameObject* object = runtime.GetActiveScene().FindObject(objectName);
    auto* widget = object ? object->GetComponent<Engine::Widget>() : nullptr;
    if (!widget) throw std::runtime_error("no shown widget " + objectName);
    const Engine::Rect rect = widget->GetCanvasRect();
    // Corners (100, 40) and (300, 80) give (200, 60). The point is kept, so the release lands
    // there even if the widget has moved since.
    pointer = (rect.min + rect.max) * 0.5f;
    Widgets().Pointer(pointer, Engine::PointerAction::Press);
}

void LevelSceneTest::ReleasePointer() {
    Widgets().Pointer(pointer, Engine::PointerAction::Release);
}

void LevelSceneTest::Tap(const std::string& objectName) {
    // No frame runs between press and release; for a held press, call PressOn, run frames, then
    // ReleasePointer.
    PressOn(objectName);
    ReleasePointer();
}

SessionManager& LevelSceneTest::Session() {
    auto* session = runtime.GetActiveScene().FindObjectOfType<SessionManager>();
    if (!session) throw std::runtime_error("the scene has no session manager");
    return *session;
}

UIController& LevelSceneTest::Hud() {
    auto* hud = runtime.GetActiveScene().FindObjectOfType<UIController>();
    if (!hud) throw std::runtime_error("the scene has no HUD");
    return *hud;
}

std::string LevelSceneTest::TextOf(const std::string& objectName) {
    // Unlike PressOn, this also finds inactive objects, so a hidden label can be read.
    Engine::GameObject* object = runtime.GetActiveScene().FindObjectIncludingInactive(objectName);
    auto* label = object ? object->GetComponent<Engine::Text>() : nullptr;
    if (!label) throw std::runtime_error("no label " + objectName);
    return label->text;
}

}  // namespace Orbvale::Testing
