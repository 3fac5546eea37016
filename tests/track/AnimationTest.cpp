/*
 * Runs the colour and size animations frame by frame and checks their counters, colours and scale.
 * The first tests build their own objects, set the fields, let one frame start the animation and
 * then switch it on or off by hand. The last one loads a level and lets the HUD's controller start
 * and end the animations by time.
 */
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game_support/LevelSceneTest.h"
#include "track/AnimationTrigger.h"
#include "ui/BackgroundColorAnimation.h"
#include "ui/SizeAnimation.h"
#include "ui/TextColorAnimation.h"
#include "ui/UIController.h"

#include <gtest/gtest.h>

#include <vector>

namespace Orbvale::Testing {
namespace {

class AnimationTest : public LevelSceneTest {
protected:
    // A label with a colour animation, started (so its steps are computed), in the HUD's scene.
    TextColorAnimation& MakeLabel(Engine::Color from, Engine::Color to, float frames) {
        Engine::GameObject& object = runtime.GetActiveScene().CreateObject("Label");
        auto& label = object.AddComponent<Engine::Text>();
        auto& animation = object.AddComponent<TextColorAnimation>();
        // The settings must be in place before the frame run below, because the steps are computed
        // from them in that frame.
        animation.frames = frames;
        animation.startColor = from;
        animation.endColor = to;
        animation.text = &label;
        runtime.RunFrame(Step);
        return animation;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.RunFrame(Step);
    }
};

TEST_F(AnimationTest, TheCounterSweepsUpAndDownTurningAtTheEnds) {
    auto& animation = MakeLabel({1, 1, 1, 1}, {1, 0, 0, 1}, 3);
    animation.AnimateOn();
    std::vector<float> seen;
    for (int i = 0; i < 7; ++i) {
        Frames(1);
        seen.push_back(animation.GetFrame());
    }
    // With 3 frames the end values 3 and 0 appear once per turn: the counter reverses without
    // resting there.
    EXPECT_EQ(seen, (std::vector<float>{1, 2, 3, 2, 1, 0, 1}));
}

TEST_F(AnimationTest, ColourSwingsByAFixedStepAndKeepsAlphaUnlessAsked) {
    auto& animation = MakeLabel({1, 1, 1, 0.5f}, {1, 0, 0, 1}, 30);
    const Engine::Text& label = *animation.text;
    animation.AnimateOn();
    Frames(29);
    // Green falls from 1 by 1/30 per frame, so 29 frames leave 1/30.
    EXPECT_NEAR(label.color.g, 1.0f / 30.0f, 1e-4f);
    EXPECT_NEAR(label.color.b, 1.0f / 30.0f, 1e-4f);
    EXPECT_EQ(label.color.a, 0.5f);
    Frames(2);
    // The step that reaches the end turns the sweep, so frame 30 already goes back up.
    EXPECT_NEAR(label.color.g, 3.0f / 30.0f, 1e-4f);
    animation.usealpha = true;
    Frames(1);
    // Alpha's step is (1 - 0.5) / 30. The sweep is on its way back, so the step is subtracted and
    // alpha drops below its start value: colours move by steps and are not computed from the
    // counter.
    EXPECT_NEAR(label.color.a, 0.5f - 0.5f / 30.0f, 1e-4f);
}

TEST_F(AnimationTest, HideTextShowsTheLabelOnlyWhileAnimating) {
    auto& animation = MakeLabel({1, 1, 1, 1}, {1, 0, 0, 1}, 10);
    animation.hideText = true;
    animation.AnimateOff();
    // No frame runs between the call and the check, so hiding and showing must happen within the
    // calls themselves.
    EXPECT_FALSE(animation.text->GetGameObject().IsActiveSelf());
    animation.AnimateOn();
    EXPECT_TRUE(animation.text->GetGameObject().IsActiveSelf());
}

TEST_F(AnimationTest, BackgroundTurnsOpaqueOnItsFirstUpdateAndSizeMayStayPut) {
    Engine::GameObject& object = runtime.GetActiveScene().CreateObject("Back");
    object.GetTransform().SetLocalScale({2, 2, 2});
    auto& image = object.AddComponent<Engine::Image>();
    auto& background = object.AddComponent<BackgroundColorAnimation>();
    background.frames = 10;
    // Start and end alpha are both 0.5, so the colour steps cannot account for the alpha of 1 seen
    // below.
    background.startColor = {0, 0, 0, 0.5f};
    background.endColor = {1, 1, 1, 0.5f};
    background.image = &image;
    auto& size = object.AddComponent<SizeAnimation>();
    size.frames = 10;
    // Equal to the current scale, so the step is zero and the scale must still match exactly after
    // three animated frames.
    size.newScale = {2, 2, 2};
    Frames(1);
    EXPECT_EQ(image.color.a, 0.5f);
    background.AnimateOn();
    size.AnimateOn();
    Frames(3);
    EXPECT_EQ(image.color.a, 1.0f);
    EXPECT_NEAR(image.color.r, 0.3f, 1e-5f);
    EXPECT_EQ(object.GetTransform().GetLocalScale(), Engine::Vector3(2, 2, 2));
    background.AnimateOff();
    EXPECT_EQ(image.color, Engine::Color(0, 0, 0, 0.5f));
}

TEST_F(AnimationTest, APauseRunLeavesTheAnimationWhereItWasAndAStopRunResetsIt) {
    Load("Level3");
    UIController& hud = Hud();
    auto& message =
        *runtime.GetActiveScene().FindObject("GameMessage")->GetComponent<TextColorAnimation>();
    hud.RunGameMessagePauseAnimation(0.2f);
    RunSeconds(0.3);
    EXPECT_FALSE(message.IsAnimating());
    // Strictly between the ends: a pause run neither resets the counter nor lets the sweep finish.
    EXPECT_GT(message.GetFrame(), 0.0f);
    EXPECT_LT(message.GetFrame(), message.frames);
    auto& hint = *runtime.GetActiveScene()
                      .FindObject("SmallFontMessage")
                      ->GetComponent<TextColorAnimation>();
    hud.StartSmallFontAnimation(0.2f);
    RunSeconds(0.1);
    EXPECT_TRUE(hint.IsAnimating());
    RunSeconds(0.2);
    EXPECT_FALSE(hint.IsAnimating());
    EXPECT_EQ(hint.GetFrame(), 0.0f);
    // Both runs are over, the paused one included, so the controller must have let go of them.
    EXPECT_EQ(hud.GetLiveAnimationCount(), 0u);
}

}  // namespace
}  // namespace Orbvale::Testing
