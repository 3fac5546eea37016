#pragma once

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/WidgetInput.h"
#include "run/GameRun.h"
#include "run/records/TrackSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace Orbvale {

class SessionManager;
class UIController;

namespace Testing {

// The shipped content folder that CTest names in ORBVALE_CONTENT_DIR; throws when it is not set.
std::filesystem::path ContentFolder();

// Game seconds from loading a shipped level to the end of its stored run: the tutorial and the
// countdown, a run of up to two minutes, and the saving of a new best.
inline constexpr double ShippedRunLimitSeconds = 200.0;

// The run is live: what the ball, the clock and the recording wait for.
inline bool IsOn() {
    return GameRun::State == GameState::GameOn;
}

// The game's shipped content on a headless runtime with silent sound, an empty store and the
// process-wide game state reset, so every test starts as a fresh install would.
class LevelSceneTest : public ::testing::Test {
protected:
    static constexpr double Step = Engine::Time::FixedStepSeconds;

    LevelSceneTest();
    // Over another content folder, for scenes made for one test.
    explicit LevelSceneTest(const std::filesystem::path& content);
    ~LevelSceneTest() override;

    void Load(const std::string& scene);
    // Frames of `frameTime` for `seconds` of game time.
    void RunSeconds(double seconds, double frameTime = Step);
    // Frames until `done` holds; fails the test after `limitSeconds`.
    void RunUntil(const std::function<bool()>& done, double limitSeconds, double frameTime = Step);
    // Plays the scene with the shipped input run of tests/runs/<scene>.tilt until the run is
    // over (saved, failed or timed out) and returns its recording.
    Com::Quarnel::SharedData::TrackSession PlayShippedRun(const std::string& scene);
    // The same run, stopped as soon as `until` holds (or the scene is left).
    void PlayShippedRunUntil(const std::string& scene, const std::function<bool()>& until);

    // The player's pointer and keys on the level's widgets, as the window hands them over.
    Engine::WidgetInput& Widgets();
    // Puts the pointer down on the middle of the named widget; it stays down until released.
    void PressOn(const std::string& objectName);
    void ReleasePointer();
    void Tap(const std::string& objectName);

    SessionManager& Session();
    UIController& Hud();
    std::string TextOf(const std::string& objectName);

    Engine::Runtime runtime;

private:
    Engine::Vector2 pointer{0.0f};
};

}  // namespace Testing
}  // namespace Orbvale
