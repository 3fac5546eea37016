/*
 * Sends made-up SDL events through a running window and checks that they arrive in the runtime's
 * input state. An event is only queued when it is pushed, so a frame has to run before its effect
 * can be read. The input is fetched once and read again after each frame.
 */
#include "WindowTestSupport.h"
#include "engine/platform/input/Input.h"

namespace Engine::Testing {
namespace {

// Only the scancode is filled in, so the key has to be recognised by its place on the keyboard and
// not by its layout symbol. SDL copies the event into its queue, so a local one will do.
void PushKeyEvent(Uint32 type, SDL_Scancode key) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = key;
    SDL_PushEvent(&event);
}

TEST_F(WindowTest, HeldKeysReachTheInputState) {
    Load("ColouredBox");
    const Input& input = Input::Of(runtime);
    struct Case {
        SDL_Scancode scancode;
        KeyCode key;
    };
    const Case cases[] = {
        {SDL_SCANCODE_LEFT, KeyCode::LeftArrow}, {SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
        {SDL_SCANCODE_SPACE, KeyCode::Space},    {SDL_SCANCODE_RCTRL, KeyCode::RightControl},
        {SDL_SCANCODE_KP_0, KeyCode::Keypad0},   {SDL_SCANCODE_A, KeyCode::A}};
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        PushKeyEvent(SDL_KEYDOWN, c.scancode);
        RunFrames(1);
        EXPECT_TRUE(input.GetKey(c.key));
        EXPECT_TRUE(input.GetKeyDown(c.key));
        // No new event is sent before this frame: the key stays held, but its press is over.
        RunFrames(1);
        EXPECT_TRUE(input.GetKey(c.key));
        EXPECT_FALSE(input.GetKeyDown(c.key));
        PushKeyEvent(SDL_KEYUP, c.scancode);
        RunFrames(1);
        EXPECT_FALSE(input.GetKey(c.key));
        EXPECT_TRUE(input.GetKeyUp(c.key));
    }
}

// A `windowEvent` of 0 means a mouse motion to `x`. With any other value that window event is sent
// and `x` is not used.
void PushPointer(Uint8 windowEvent, int x) {
    SDL_Event event{};
    if (windowEvent) {
        event.type = SDL_WINDOWEVENT;
        event.window.event = windowEvent;
    } else {
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = 100;
    }
    SDL_PushEvent(&event);
}

// A desktop has no accelerometer and the tests no controller: the emulated tilt follows the
// mouse while it is over the window, and the arrow keys once it has left.
TEST_F(WindowTest, WithoutAnAccelerometerTheMouseOrTheArrowKeysTiltTheDevice) {
    Load("ColouredBox");
    const Input& input = Input::Of(runtime);
    RunFrames(3);  // the window's own first events (exposure, focus) come and go
    PushPointer(0, Width);
    RunFrames(1);
    EXPECT_FLOAT_EQ(input.GetAcceleration().x, TiltEmulation::MaxTilt);
    EXPECT_EQ(input.GetAcceleration().z, -1.0f);
    PushPointer(0, Width / 4);
    RunFrames(1);
    // A quarter of the width lies halfway between the left edge and the middle: 2 x 0.25 - 1 =
    // -0.5 of the full tilt.
    EXPECT_FLOAT_EQ(input.GetAcceleration().x, -TiltEmulation::MaxTilt / 2);

    PushPointer(SDL_WINDOWEVENT_LEAVE, 0);
    RunFrames(1);
    // The mouse's last tilt must not linger. The keys have taken over and none is held.
    EXPECT_EQ(input.GetAcceleration().x, 0.0f);
    PushKeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
    // Keys ease in, so the full tilt needs many frames where the mouse needed one.
    RunFrames(60);
    EXPECT_FLOAT_EQ(input.GetAcceleration().x, -TiltEmulation::MaxTilt);
    PushKeyEvent(SDL_KEYUP, SDL_SCANCODE_LEFT);
    RunFrames(60);
    EXPECT_EQ(input.GetAcceleration().x, 0.0f);
}

}  // namespace
}  // namespace Engine::Testing
