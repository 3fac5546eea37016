#pragma once

#include <functional>
#include <memory>

namespace Engine {

class Scene;

// Per-scene machinery owned by the scene (the physics world, for one). Every scene gets a fresh
// set from the factories registered with the Runtime, so no state survives a scene load.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;

    // In every fixed step, before the components' FixedUpdates.
    virtual void BeforeFixedUpdates() {}
    // In every fixed step, after every FixedUpdate in object-creation order: the place for one
    // physics step and its contact reports.
    virtual void AfterFixedUpdates() {}
    // The scene is being replaced: its objects have had OnDisable/OnDestroy, and objects kept
    // across the load have had OnDisable. The system is destroyed right after.
    virtual void OnSceneUnload() {}
};

using SceneSystemFactory = std::function<std::unique_ptr<SceneSystem>(Scene&)>;

}  // namespace Engine
