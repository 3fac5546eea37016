#pragma once

#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace Orbvale::Testing {

// Marks the projectiles of the test guns, so that tests can count them.
class Projectile : public Engine::Component {};

// A headless engine over the track test scenes, with the physics, the ball, the camera rig
// and the track elements known to scene files. Every test starts with the game in PreStart.
class TrackTest : public ::testing::Test {
protected:
    TrackTest();
    ~TrackTest() override;

    void Load(std::string_view scene) { runtime.LoadSceneNow(scene); }
    // One rendered frame of exactly one fixed step each.
    void RunSteps(int steps);
    Engine::GameObject& Object(std::string_view name);
    template <class T>
    T& Get(std::string_view name) {
        T* component = Object(name).GetComponent<T>();
        if (!component) throw std::runtime_error("no such component on " + std::string(name));
        return *component;
    }
    // The message of the error that loading the scene gives; empty when it loads.
    std::string LoadError(std::string_view scene);

    Engine::Runtime runtime;
};

}  // namespace Orbvale::Testing
