/*
 * Plays Level1 through its own widgets and checks braking, steering, pausing and the way on to the
 * next level. Effects on the ball are measured by comparing runs that start alike, one with hands
 * off and one with a control held, so no absolute speeds or positions need to be known. StartRun
 * brings each run to the same point; the tests then press, let time pass and read the input, the
 * ball or the time scale.
 */
#include "ball/BallController.h"
#include "ball/LocalPlayerInput.h"
#include "data/Levels.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "game_support/LevelSceneTest.h"
#include "session/SessionManager.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <functional>

namespace Orbvale::Testing {
namespace {

// The shipped Level1 played through its real widgets: the steering panels bound to the control
// schemes and the HUD's pause menu and success panel bound to the menu handlers.
class LevelControlsTest : public LevelSceneTest {
protected:
    // The player's hands on the controls: what is held down and what lets it go.
    struct Hands {
        std::function<void()> hold;
        std::function<void()> letGo;
    };

    LocalPlayerInput& Input() {
        auto* input = runtime.GetActiveScene().FindObjectOfType<LocalPlayerInput>();
        if (!input) throw std::runtime_error("the level has no player input");
        return *input;
    }
    Engine::Rigidbody& Ball() { return Session().GetBall()->GetBody(); }
    float TimeScale() { return runtime.GetTime().GetTimeScale(); }
    bool Shows(const char* objectName) {
        return runtime.GetActiveScene().FindObject(objectName) != nullptr;
    }

    // Level1 with the given scheme, two seconds into the live run, the ball rolling on the track.
    void StartRun(ControlType scheme) {
        // The state is static and may still be GameOn from an earlier run. Without the reset the
        // wait below could end at once, before the new run is live.
        GameRun::State = GameState::PreStart;
        Load("Level1");
        // Chosen after loading, because the input object belongs to the scene, and before the run
        // goes live.
        Input().SetControlType(scheme);
        RunUntil([] { return GameRun::State == GameState::GameOn; }, 20.0);
        RunSeconds(2.0);
    }
};

TEST_F(LevelControlsTest, HeldBrakeBrakesTheBallUntilReleased) {
    struct Case {
        const char* what;
        ControlType scheme;
        Hands hands;
    };
    const Case cases[] = {
        {"on-screen brake button",
         ControlType::OnScreen,
         {[this] { PressOn("BrakeButton"); }, [this] { ReleasePointer(); }}},
        {"tilt brake button",
         ControlType::Accelerometer,
         {[this] { PressOn("TiltBrakeButton"); }, [this] { ReleasePointer(); }}},
        {"tilt brake by Space",
         ControlType::Accelerometer,
         {[this] { Widgets().Key("Space"); }, [this] { Widgets().KeyUp("Space"); }}},
        {"tilt brake by the controller",
         ControlType::Accelerometer,
         {[this] { Widgets().ControllerButton("a"); },
          [this] { Widgets().ControllerButtonUp("a"); }}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The twin run is the same run with hands off.
        StartRun(c.scheme);
        RunSeconds(1.0);
        // Measured three seconds into the live run, the same moment at which the braked run is
        // measured, so the brake is the only difference.
        const float unbraked = glm::length(Ball().GetAngularVelocity());

        StartRun(c.scheme);
        c.hands.hold();
        RunSeconds(1.0);
        EXPECT_TRUE(Input().GetBrakeOn());
        // The brake has to take away more than 5% of the spin: from 10 rad/s hands off, the braked
        // ball must be below 9.5.
        EXPECT_LT(glm::length(Ball().GetAngularVelocity()), 0.95f * unbraked);

        c.hands.letGo();
        // Read before any more time passes, so it is the spin at the moment of release. A tenth of
        // a second later more than half of it must be left.
        const float released = glm::length(Ball().GetAngularVelocity());
        RunSeconds(0.1);
        EXPECT_FALSE(Input().GetBrakeOn());
        EXPECT_FALSE(Session().GetBall()->GetBraking());
        EXPECT_GT(glm::length(Ball().GetAngularVelocity()), 0.5f * released)
            << "the spin is no longer taken away";
    }
}

TEST_F(LevelControlsTest, SteeringButtonsPushToOppositeSidesWhileHeld) {
    // Runs a fresh level with one button held for a second, or none for nullptr, and returns where
    // the ball ends up. The pressure must be exactly the given value while held and 0 after
    // release.
    const auto endAfterHolding = [this](const char* button, float pressure) {
        StartRun(ControlType::OnScreen);
        if (button) PressOn(button);
        RunSeconds(1.0);
        EXPECT_EQ(Input().GetXAxisPressure(), pressure) << (button ? button : "hands off");
        if (button) ReleasePointer();
        RunSeconds(0.02);
        EXPECT_EQ(Input().GetXAxisPressure(), 0.0f) << "released";
        return Ball().GetPosition();
    };
    const Engine::Vector3 straight = endAfterHolding(nullptr, 0.0f);
    // Subtracting the hands-off end point removes the ball's own roll along the track and leaves
    // only the shift that steering caused.
    const Engine::Vector3 left = endAfterHolding("LeftButton", -1.0f) - straight;
    const Engine::Vector3 right = endAfterHolding("RightButton", 1.0f) - straight;
    EXPECT_GT(glm::length(left), 0.05f);
    EXPECT_GT(glm::length(right), 0.05f);
    // A negative dot product means that the shifts point more than 90 degrees apart. This needs no
    // knowledge of which way the track runs.
    EXPECT_LT(glm::dot(left, right), 0.0f) << "left and right push apart";
}

TEST_F(LevelControlsTest, PauseFreezesTheRunAndEveryWayOutUnfreezesIt) {
    struct Case {
        const char* button;
        const char* scene;
        bool reloaded;
    };
    // Restart ends on the same scene name as Resume, so the name alone cannot tell them apart;
    // reloaded says whether a new scene object is expected.
    const Case cases[] = {{"ResumeButton", "Level1", false},
                          {"RestartButton", "Level1", true},
                          {"MainMenuButton", "Main", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        StartRun(ControlType::OnScreen);
        Tap("PauseButton");
        EXPECT_EQ(TimeScale(), 0.0f);
        EXPECT_TRUE(Shows("PauseMenu"));
        // Compared exactly, not nearly: with a time scale of 0 the ball must not move at all
        // during the half second that follows.
        const Engine::Vector3 frozenAt = Ball().GetPosition();
        RunSeconds(0.5);
        EXPECT_EQ(Ball().GetPosition(), frozenAt) << "nothing moves while paused";
        // The pause screen covers the steering buttons.
        PressOn("LeftButton");
        ReleasePointer();
        EXPECT_EQ(Input().GetXAxisPressure(), 0.0f);

        // Taken before the tap, so that its address can be compared with that of the scene active
        // afterwards.
        const Engine::Scene* paused = &runtime.GetActiveScene();
        Tap(c.button);
        RunSeconds(0.1);
        // Checked for every way out, since a time scale left at 0 would freeze the next scene as
        // well.
        EXPECT_EQ(TimeScale(), 1.0f);
        EXPECT_EQ(runtime.GetActiveScene().GetName(), c.scene);
        EXPECT_EQ(&runtime.GetActiveScene() != paused, c.reloaded);
        if (!c.reloaded) {
            EXPECT_FALSE(Shows("PauseMenu"));
            EXPECT_NE(Ball().GetPosition(), frozenAt) << "the run goes on";
        }
    }
}

TEST_F(LevelControlsTest, EscapeAndStartOpenAndCloseThePauseMenu) {
    StartRun(ControlType::Accelerometer);
    Widgets().Key("Escape");
    EXPECT_EQ(TimeScale(), 0.0f);
    // The menu reacts to the press, not the release. The key has to come up first so that the next
    // Key counts as a new press.
    Widgets().KeyUp("Escape");
    Widgets().Key("Escape");
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(Shows("PauseMenu"));

    Widgets().ControllerButton("start");
    EXPECT_TRUE(Shows("PauseMenu"));
    Widgets().ControllerButtonUp("start");
    Widgets().ControllerButton("start");
    EXPECT_FALSE(Shows("PauseMenu"));
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(LevelControlsTest, NextOnTheSuccessPanelLoadsTheNextLevelOnceTheBestIsStored) {
    // Stops while the best time is still being saved, so Next is tapped as early as the panel
    // offers it and the load has to wait for the store.
    PlayShippedRunUntil("Level1", [] { return GameRun::State == GameState::SavingRecord; });
    ASSERT_EQ(GameRun::State, GameState::SavingRecord);
    RunUntil([this] { return Shows("NextButton"); }, 5.0);
    Tap("NextButton");
    RunUntil([this] { return runtime.GetActiveScene().GetName() != "Level1"; }, 10.0);
    EXPECT_EQ(runtime.GetActiveScene().GetName(), "Level2");
    EXPECT_TRUE(Levels::LoadRecordTime("Level1")) << "the new best was stored first";
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(LevelControlsTest, TheSuccessPanelTakesTheRunsControlsOffTheScreen) {
    const char* const controls[] = {"PauseButton", "TiltIndicator", "TiltBrakeButton"};
    StartRun(ControlType::Accelerometer);
    // Proves that the controls are there in a normal run; otherwise their absence later would say
    // nothing.
    for (const char* control : controls) EXPECT_TRUE(Shows(control)) << control << " in the run";
    PlayShippedRunUntil("Level1", [this] { return Shows("SuccessPanel"); });
    // Ends the test if the panel is not fully up, so the checks below cannot pass merely because
    // nothing is shown.
    ASSERT_TRUE(Shows("NextButton"));
    for (const char* control : controls)
        EXPECT_FALSE(Shows(control)) << control << " beside the success panel";
}

}  // namespace
}  // namespace Orbvale::Testing
