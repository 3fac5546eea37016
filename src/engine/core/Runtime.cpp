/*
 * Drives the engine's frame and swaps scenes. RunFrame advances the clock, runs the active scene's
 * phases and resumes routines between them, flushing destroyed objects between stages so that the
 * next does not meet them. LoadScene only stores a name, which RunFrame hands to PerformSceneLoad
 * at the end of the frame; LoadSceneNow calls it directly and lets its errors through. The
 * constructor registers the single instance that Current returns.
 */
#include "engine/core/Runtime.h"

#include "engine/core/PrefabCache.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneLoadError.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

namespace Engine {

namespace {

Runtime* current = nullptr;

}  // namespace

Runtime::Runtime(RuntimeOptions options)
    : options(std::move(options)),
      content(this->options.contentDir),
      routines(std::make_unique<RoutineScheduler>(time)),
      prefabs(std::make_unique<PrefabCache>(*this)),
      scene(std::make_unique<Scene>(*this, "")) {
    // The destructor does not run for an object whose constructor throws, so current keeps naming
    // the first runtime.
    if (current) throw std::logic_error("only one engine runtime may exist at a time");
    current = this;
}

Runtime::~Runtime() {
    // Ends the scene while current is still set and the other members are alive, so teardown code
    // can still reach the runtime.
    scene->Unload();
    scene.reset();
    current = nullptr;
}

Runtime& Runtime::Current() {
    if (!current) throw std::logic_error("no engine runtime exists");
    return *current;
}

void Runtime::AddSceneSystem(SceneSystemFactory factory) {
    systemFactories.push_back(std::move(factory));
}

void Runtime::LoadScene(std::string sceneName) {
    // A later request in the same frame replaces an earlier one.
    pendingSceneLoad = std::move(sceneName);
}

void Runtime::LoadSceneNow(std::string_view sceneName) {
    PerformSceneLoad(sceneName);
}

Prefab Runtime::LoadPrefab(std::string_view path) {
    return prefabs->Load(path);
}

void Runtime::RunFrame(double frameTimeSeconds) {
    time.BeginFrame(frameTimeSeconds);
    RaiseHook(InputPhase, "input phase");
    while (time.BeginFixedStep()) {
        scene->RunPendingStarts();
        scene->RunFixedStep();
        time.EndFixedStep();
    }
    // Needed again, because a frame may hold no fixed step and the last step may have created
    // components.
    scene->RunPendingStarts();
    scene->RunUpdate();
    scene->FlushDestroyed();
    routines->ResumeFrameWaits();
    scene->FlushDestroyed();
    scene->RunLateUpdate();
    scene->FlushDestroyed();
    RaiseHook(RenderPhase, "render phase");
    routines->ResumeEndOfFrame();
    scene->FlushDestroyed();
    if (pendingSceneLoad) {
        const std::string sceneName = std::move(*pendingSceneLoad);
        // Cleared before the load, so a LoadScene call made by a handler during it is kept for the
        // next frame.
        pendingSceneLoad.reset();
        try {
            PerformSceneLoad(sceneName);
        } catch (const SceneLoadError& error) {
            spdlog::error("scene \"{}\" not loaded, \"{}\" stays: {}", sceneName, scene->GetName(),
                          error.what());
        }
    }
}

void Runtime::RaiseHook(const Event<>& hook, std::string_view phase) {
    try {
        hook.Invoke();
    } catch (const std::exception& error) {
        spdlog::error("{} handler failed: {}", phase, error.what());
    }
}

void Runtime::PerformSceneLoad(std::string_view sceneName) {
    // Everything is read and built before the current scene is touched, so a bad file keeps it.
    const std::string file = "scenes/" + std::string(sceneName) + ".json";
    const SceneFileContents contents =
        ReadSceneFile(ReadContentJson(content, file), file, registry);
    // Shares ownership of the included definitions while roots points into them; growing this
    // vector moves the pointers, not the definitions.
    std::vector<std::shared_ptr<const PrefabDefinition>> includes;
    std::vector<const ObjectDefinition*> roots;
    for (const std::string& include : contents.includes) {
        try {
            includes.push_back(prefabs->LoadDefinition(include));
        } catch (const SceneLoadError& error) {
            throw SceneLoadError({file, "", "", "include"}, error.what());
        }
        roots.push_back(&includes.back()->root);
    }
    for (const ObjectDefinition& object : contents.objects) roots.push_back(&object);

    auto next = std::make_unique<Scene>(*this, std::string(sceneName));
    for (const SceneSystemFactory& factory : systemFactories)
        next->systems.push_back(factory(*next));
    auto built = SceneBuilder(*next, *scene).Build(roots);

    auto kept = scene->Unload();
    try {
        SceneUnloaded.Invoke(*scene);
    } catch (const std::exception& error) {
        spdlog::error("scene-unloaded handler failed: {}", error.what());
    }
    // The old Scene is destroyed here, so SceneUnloaded had to be raised first. Making next active
    // before AddBuilt lets GetActiveScene return it to code that runs while objects are added.
    scene = std::move(next);
    scene->Adopt(std::move(kept));
    if (!built.empty()) scene->AddBuilt(std::move(built));
    scene->FlushDestroyed();
    try {
        SceneLoaded.Invoke(*scene);
    } catch (const std::exception& error) {
        spdlog::error("scene-loaded handler failed: {}", error.what());
    }
}

}  // namespace Engine
