#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Content.h"
#include "engine/core/Event.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoadError.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/Time.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace Engine {

class RoutineScheduler;
class PrefabCache;

struct RuntimeOptions {
    std::filesystem::path contentDir;
    // The application's data folder when one was given on the command line.
    std::optional<std::filesystem::path> dataDir;
};

// The engine: the active scene, the clocks, routines, the component registry, content, and the
// frame loop. One frame, in this order:
//   InputPhase handlers (input, polled services)
//   as many fixed steps as the accumulated game time holds, each: pending Starts, systems'
//     BeforeFixedUpdates, every FixedUpdate in object-creation order, systems'
//     AfterFixedUpdates (one physics step, contact callbacks), end-of-step destruction
//   pending Starts, Update, routines waiting for seconds / the next frame / a condition,
//   LateUpdate, RenderPhase handlers, routines waiting for the end of the frame, then a pending
//   scene load.
class Runtime {
public:
    explicit Runtime(RuntimeOptions options);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    // The one engine of the process, for process-wide holders that have no component at hand;
    // std::logic_error when none exists.
    static Runtime& Current();

    const RuntimeOptions& GetOptions() const { return options; }
    ComponentRegistry& GetRegistry() { return registry; }
    const Content& GetContent() const { return content; }
    Time& GetTime() { return time; }
    Scene& GetActiveScene() { return *scene; }

    // Every scene, from the next load on, gets a system made by this factory.
    void AddSceneSystem(SceneSystemFactory factory);

    // Replaces the active scene by content/scenes/<name>.json at the end of the current frame.
    // A scene that cannot be loaded is logged and the current scene stays.
    void LoadScene(std::string sceneName);
    // Replaces the active scene now, between frames (start-up, tests); throws SceneLoadError
    // and keeps the current scene when the file cannot be used.
    void LoadSceneNow(std::string_view sceneName);
    // A template by path under content/prefabs/, loaded and checked once; throws SceneLoadError.
    Prefab LoadPrefab(std::string_view path);

    // Advances one frame by frameTimeSeconds of real time.
    void RunFrame(double frameTimeSeconds);

    // Raised at the start of every frame (input; services polled once per frame).
    Event<> InputPhase;
    // Raised after LateUpdate, where a window draws the frame.
    Event<> RenderPhase;
    // A window draws the frames; headless nothing does, and what only shows need not be kept.
    bool IsDrawn() const { return RenderPhase.HasSubscribers(); }
    // Raised when a scene is replaced, after its objects were destroyed.
    Event<const Scene&> SceneUnloaded;
    // Raised when a loaded scene's objects have all been woken.
    Event<Scene&> SceneLoaded;

    // Process-wide services of the engine's modules (store, web requests, device), by type.
    template <class T>
    T& AddService(std::shared_ptr<T> service) {
        T& added = *service;
        services.push_back({std::type_index(typeid(T)), std::move(service)});
        return added;
    }
    template <class T>
    T* FindService() const {
        for (const auto& [type, service] : services)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(service.get());
        return nullptr;
    }

    RoutineScheduler& GetRoutines() { return *routines; }

private:
    void RaiseHook(const Event<>& hook, std::string_view phase);
    void PerformSceneLoad(std::string_view sceneName);

    RuntimeOptions options;
    Content content;
    ComponentRegistry registry;
    Time time;
    std::unique_ptr<RoutineScheduler> routines;
    std::unique_ptr<PrefabCache> prefabs;
    std::vector<SceneSystemFactory> systemFactories;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> services;
    std::unique_ptr<Scene> scene;
    std::optional<std::string> pendingSceneLoad;
};

}  // namespace Engine
