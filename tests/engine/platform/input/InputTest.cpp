#include "engine/platform/input/Input.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(Input, PressesAndReleasesLastOneFrame) {
    Input input;
    input.BeginFrame();
    input.SetKey(KeyCode::Space, true);
    EXPECT_TRUE(input.GetKey(KeyCode::Space));
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Space));
    input.BeginFrame();
    EXPECT_TRUE(input.GetKey(KeyCode::Space));
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Space));
    input.SetKey(KeyCode::Space, false);
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Space));

    // A controller pulled out while a button and the stick are held lets go of both.
    input.SetControllerConnected(true);
    input.SetButton(ControllerButton::South, true);
    input.SetAxis(ControllerAxis::LeftX, 0.7f);
    input.SetControllerConnected(false);
    EXPECT_FALSE(input.GetButton(ControllerButton::South));
    EXPECT_EQ(input.GetAxis(ControllerAxis::LeftX), 0.0f);
}

}  // namespace
}  // namespace Engine
