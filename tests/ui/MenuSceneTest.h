#pragma once

#include "engine/core/Runtime.h"
#include "engine/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace Orbvale::Testing {

// The game's menu scenes and templates on a headless runtime with the whole game registered,
// over a catalogue of nine levels ("Level1" … "Level9"; levels 2, 3, 6 and 9 without a
// leaderboard) and a scratch store that every test starts empty.
class MenuSceneTest : public ::testing::Test {
protected:
    static constexpr double FrameSeconds = 1.0 / 60.0;

    MenuSceneTest();

    // A scene of the test's own: a menu controller alone, under a level's scene name.
    void WriteControllerScene(const std::string& name);
    void Load(const std::string& name) { runtime.LoadSceneNow(name); }
    void RunSeconds(double seconds);
    std::string ActiveScene() { return runtime.GetActiveScene().GetName(); }

    template <class T>
    T& Find(const std::string& objectName) {
        Engine::GameObject* object =
            runtime.GetActiveScene().FindObjectIncludingInactive(objectName);
        if (!object) throw std::runtime_error("no object " + objectName);
        T* component = object->GetComponent<T>();
        if (!component) throw std::runtime_error(objectName + " lacks the component");
        return *component;
    }

    Engine::Testing::TemporaryFolder content;
    Engine::Runtime runtime;
};

}  // namespace Orbvale::Testing
