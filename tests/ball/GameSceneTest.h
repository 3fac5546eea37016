#pragma once

#include "engine/core/Runtime.h"
#include "run/GameState.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace Orbvale {

class BallController;
class FollowBall;
class LocalPlayerInput;

namespace Testing {

// Fixed steps in one second of game time.
constexpr int StepsPerSecond = 50;

// A headless runtime with the ball's, the camera's and the sounds' components (on a silent
// device), over a floor with a ball, the shipped camera rig and the player's input. The run is live
// (GameOn) unless a test says so.
class GameSceneTest : public ::testing::Test {
protected:
    GameSceneTest();
    ~GameSceneTest() override;

    // Loads the scene afresh and finds its parts.
    void LoadScene();
    void RunSteps(int steps);
    template <class T>
    T& Get(std::string_view objectName) {
        Engine::GameObject* object = runtime.GetActiveScene().FindObject(objectName);
        T* component = object ? object->GetComponent<T>() : nullptr;
        if (!component) throw std::runtime_error("no such component on " + std::string(objectName));
        return *component;
    }

    Engine::Runtime runtime;
    BallController* ball = nullptr;
    FollowBall* rig = nullptr;
    LocalPlayerInput* input = nullptr;

private:
    GameState previousState;
};

}  // namespace Testing
}  // namespace Orbvale
