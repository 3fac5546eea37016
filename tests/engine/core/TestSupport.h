#pragma once

#include "engine/core/Runtime.h"

#include <gtest/gtest.h>
#include <spdlog/logger.h>

#include <initializer_list>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Testing {

// What the probes saw, in order: "A.Awake", "B.FixedUpdate", ...
std::vector<std::string>& Journal();
void Note(std::string entry);
// The entries that end with one of the given callback names, in order.
std::vector<std::string> JournalOf(std::initializer_list<std::string_view> callbacks);

// Notes every callback under its label.
class Probe : public Component {
public:
    std::string label = "probe";

    void Awake() override { Note(label + ".Awake"); }
    void OnEnable() override { Note(label + ".OnEnable"); }
    void Start() override { Note(label + ".Start"); }
    void FixedUpdate() override { Note(label + ".FixedUpdate"); }
    void Update() override { Note(label + ".Update"); }
    void LateUpdate() override { Note(label + ".LateUpdate"); }
    void OnDisable() override { Note(label + ".OnDisable"); }
    void OnDestroy() override { Note(label + ".OnDestroy"); }
};

enum class Mood { Calm, Angry };

// A component with a field of every kind scene files know, and methods to bind.
class Settings : public Component {
public:
    float speed = 0.0f;
    double precise = 0.0;
    std::int32_t count = 0;
    bool flag = false;
    std::string title;
    Vector2 size{0.0f};
    Vector3 offset{0.0f};
    Quaternion turn = IdentityRotation;
    Color tint{0.0f};
    GameObject* target = nullptr;
    Transform* anchor = nullptr;
    Probe* probe = nullptr;
    Prefab spark;
    std::vector<float> weights;
    std::vector<GameObject*> targets;
    Mood mood = Mood::Calm;
    std::vector<MethodCall> onClick;

    int pings = 0;
    std::int32_t total = 0;
    void Ping() { ++pings; }
    void Add(std::int32_t amount) { total += amount; }
    void Explode() { throw std::runtime_error("kaboom"); }
};

// Throws "boom" from the callback named by `callback`, each time it runs.
class Faulty : public Component {
public:
    std::string callback;

    void Awake() override { ThrowIf("Awake"); }
    void Start() override { ThrowIf("Start"); }
    void FixedUpdate() override { ThrowIf("FixedUpdate"); }
    void Update() override { ThrowIf("Update"); }

private:
    void ThrowIf(std::string_view name) {
        if (callback == name) throw std::runtime_error("boom");
    }
};

// An empty component that hosts routines in tests.
class Host : public Component {};

// Registers the test components with the registry.
void RegisterTestComponents(ComponentRegistry& registry);

// The folder of the test scenes and templates.
std::string TestContentDir();

// Collects log lines while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::string Text() const { return stream.str(); }

private:
    std::ostringstream stream;
    std::shared_ptr<spdlog::logger> previous;
};

// A runtime over the test content with the test components registered.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() : runtime(RuntimeOptions{TestContentDir(), std::nullopt}) {
        RegisterTestComponents(runtime.GetRegistry());
        Journal().clear();
    }

    // Runs frames of the given length.
    void RunFrames(int count, double frameTime = 0.02) {
        for (int i = 0; i < count; ++i) runtime.RunFrame(frameTime);
    }

    Scene& ActiveScene() { return runtime.GetActiveScene(); }

    Runtime runtime;
};

}  // namespace Engine::Testing
