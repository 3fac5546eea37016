/*
 * Checks the emulated accelerometer, which turns a stick, the mouse or the keys into a sideways
 * tilt. Each update takes the current input, the window's width and the time since the last frame.
 * Stick and mouse give their tilt at once, while the keys build it up over several updates, so one
 * emulation object has to be kept from frame to frame.
 */
#include "engine/platform/input/Input.h"
#include "engine/platform/input/TiltEmulation.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

constexpr float Width = 1280.0f;
// At this frame time 60 updates make one second.
constexpr float Frame = 1.0f / 60.0f;

TEST(TiltEmulation, EachSourceSpansTheWholeTiltRange) {
    struct Case {
        TiltSource source;
        float stick;
        float mouseX;
        float tilt;
    };
    // The stick scales the full tilt of 0.3, so 0.5 gives 0.15. The mouse is measured from the
    // middle of the window: x = 640 of 1280 gives 0, either edge gives the full tilt, and
    // positions beyond an edge are clamped to it.
    const Case cases[] = {
        {TiltSource::Stick, -1.0f, 0.0f, -0.3f},  {TiltSource::Stick, 0.0f, 0.0f, 0.0f},
        {TiltSource::Stick, 0.5f, 0.0f, 0.15f},   {TiltSource::Stick, 1.0f, 0.0f, 0.3f},
        {TiltSource::Mouse, 0.0f, 0.0f, -0.3f},   {TiltSource::Mouse, 0.0f, Width / 2, 0.0f},
        {TiltSource::Mouse, 0.0f, Width, 0.3f},   {TiltSource::Mouse, 0.0f, 2 * Width, 0.3f},
        {TiltSource::Mouse, 0.0f, -Width, -0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stick " << c.stick << ", mouse " << c.mouseX);
        Input input;
        input.SetControllerConnected(true);
        // Both inputs are set in each case. In the stick rows the mouse stands at the left edge,
        // so reading it by mistake would give -0.3.
        input.SetAxis(ControllerAxis::LeftX, c.stick);
        input.SetMousePosition({c.mouseX, 10.0f});
        TiltEmulation tilt(c.source);
        const Vector3 acceleration = tilt.Update(input, Width, Frame);
        EXPECT_NEAR(acceleration.x, c.tilt, 1e-6f);
        // A phone lying face up: gravity straight through its back.
        EXPECT_EQ(acceleration.y, 0.0f);
        EXPECT_EQ(acceleration.z, -1.0f);
    }
}

TEST(TiltEmulation, KeysEaseInAndOutLikeAHand) {
    struct Case {
        KeyCode key;
        float side;
    };
    for (const Case& c : {Case{KeyCode::RightArrow, 1.0f}, Case{KeyCode::D, 1.0f},
                          Case{KeyCode::LeftArrow, -1.0f}, Case{KeyCode::A, -1.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.key));
        Input input;
        TiltEmulation tilt(TiltSource::Keys);
        input.SetKey(c.key, true);
        float previous = 0.0f;
        float firstStep = 0.0f;
        float secondStep = 0.0f;
        for (int frame = 0; frame < 60; ++frame) {
            // Multiplying by the side turns a tilt to the left positive, so the same checks of a
            // rising value serve all four keys.
            const float x = tilt.Update(input, Width, Frame).x * c.side;
            EXPECT_GE(x, previous);  // never overshoots back
            EXPECT_LE(x, TiltEmulation::MaxTilt);
            if (frame == 0) firstStep = x;
            // This is the gain of the second frame, not its tilt: `previous` still holds the first
            // frame's value. A gain larger than the first shows the tilt speeding up.
            if (frame == 1) secondStep = x - previous;
            previous = x;
        }
        // It starts gently, speeds up, and after a second holds the full tilt exactly, so full
        // pressure is reachable.
        EXPECT_GT(firstStep, 0.0f);
        EXPECT_LT(firstStep, 0.1f * TiltEmulation::MaxTilt);
        EXPECT_GT(secondStep, firstStep);
        EXPECT_FLOAT_EQ(previous, TiltEmulation::MaxTilt);

        input.SetKey(c.key, false);
        for (int frame = 0; frame < 60; ++frame) tilt.Update(input, Width, Frame);
        // After a second without a key the tilt must be exactly 0, with no small remainder that
        // would keep things drifting.
        EXPECT_EQ(tilt.Update(input, Width, Frame).x, 0.0f);
    }
}

TEST(TiltEmulation, AutomaticUsesTheFirstSourceAvailable) {
    // One input is kept throughout and gains sources one by one, so each later answer shows which
    // source goes before those already there: stick, then mouse, then keys.
    Input input;
    EXPECT_EQ(TiltEmulation::Resolve(TiltSource::Automatic, input), TiltSource::Keys);
    input.SetMouseFocus(true);
    EXPECT_EQ(TiltEmulation::Resolve(TiltSource::Automatic, input), TiltSource::Mouse);
    input.SetControllerConnected(true);
    EXPECT_EQ(TiltEmulation::Resolve(TiltSource::Automatic, input), TiltSource::Stick);
    // A source chosen by name is kept even while a controller and the mouse are available.
    EXPECT_EQ(TiltEmulation::Resolve(TiltSource::Keys, input), TiltSource::Keys);

    EXPECT_EQ(ParseTiltSource("stick"), TiltSource::Stick);
    EXPECT_EQ(ParseTiltSource("mouse"), TiltSource::Mouse);
    EXPECT_EQ(ParseTiltSource("keys"), TiltSource::Keys);
    EXPECT_EQ(ParseTiltSource("auto"), TiltSource::Automatic);
    EXPECT_EQ(ParseTiltSource("wheel"), std::nullopt);
}

}  // namespace
}  // namespace Engine
