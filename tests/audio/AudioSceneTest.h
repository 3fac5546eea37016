#pragma once

#include "engine/core/Runtime.h"
#include "engine/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orbvale::Testing {

// A runtime on the null audio device over the game's own sounds and level catalogue, with scenes
// that each test writes. Every test starts with sound and music on at full volume and with no
// music handed over from an earlier scene.
class AudioSceneTest : public ::testing::Test {
protected:
    static constexpr double FrameSeconds = 1.0 / 60.0;

    AudioSceneTest();

    // Writes scenes/<name>.json with these objects (each a JSON object) and loads it.
    void LoadScene(const std::string& name, const std::vector<std::string>& objects);
    void RunSeconds(double seconds, double frameSeconds = FrameSeconds);
    void RunFrames(int frames);

    template <class T>
    T& Find(const std::string& objectName) {
        Engine::GameObject* object = runtime.GetActiveScene().FindObject(objectName);
        if (!object) throw std::runtime_error("no object " + objectName);
        T* component = object->GetComponent<T>();
        if (!component) throw std::runtime_error(objectName + " lacks the component");
        return *component;
    }

    Engine::Testing::TemporaryFolder content;
    Engine::Runtime runtime;
};

// The JSON of an object with an AudioSource playing `clip` (a path under audio/).
std::string SourceObject(const std::string& name, const std::string& clip, float volume, bool loop);

}  // namespace Orbvale::Testing
