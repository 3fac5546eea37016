#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/ui/InstallUi.h"
#include "engine/ui/WidgetInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Engine::Testing {

// The target of the handlers that test scenes bind by name; notes every call in order.
class Recorder : public Component {
public:
    std::vector<std::string> heard;

    void Say(std::string word) { heard.push_back(std::move(word)); }
    void Fail() { throw std::runtime_error("handler failed"); }
};

// A runtime with the widgets installed, over the scenes next to these tests.
class WidgetTest : public ::testing::Test {
protected:
    WidgetTest() : runtime(RuntimeOptions{ORBVALE_TEST_CONTENT_DIR, std::nullopt}) {
        InstallUi(runtime);
        runtime.GetRegistry()
            .Add<Recorder>("Recorder")
            .Method("Say", &Recorder::Say)
            .Method("Fail", &Recorder::Fail);
    }

    // Loads a scene and runs one frame, so that layouts are built as a player would see them.
    void Load(std::string_view sceneName) {
        runtime.LoadSceneNow(sceneName);
        runtime.RunFrame(0.02);
    }
    WidgetInput& Input() { return *runtime.GetActiveScene().GetSystem<WidgetInput>(); }
    void Click(Vector2 position) {
        Input().Pointer(position, PointerAction::Press);
        Input().Pointer(position, PointerAction::Release);
    }
    template <class T>
    T& Find(std::string_view objectName) {
        GameObject* object = runtime.GetActiveScene().FindObjectIncludingInactive(objectName);
        if (!object) throw std::logic_error("no object " + std::string(objectName));
        T* component = object->GetComponent<T>();
        if (!component) throw std::logic_error("no such component on " + std::string(objectName));
        return *component;
    }
    // What the recorder heard since the last call.
    std::vector<std::string> Heard() { return std::exchange(Find<Recorder>("Recorder").heard, {}); }

    Runtime runtime;
};

}  // namespace Engine::Testing
