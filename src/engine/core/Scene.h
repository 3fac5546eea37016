#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneSystem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Runtime;

// The objects of the loaded scene (and those kept across loads) with their lifecycle, and the
// scene's systems. Callbacks run in object-creation order, components in the order they were
// added to their object.
class Scene {
public:
    Scene(Runtime& runtime, std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& GetName() const { return name; }
    Runtime& GetRuntime() const { return *runtime; }

    // A new empty object at the origin, active, at the root.
    GameObject& CreateObject(std::string objectName);
    // A copy of a template with the template's own placement, or at a world position and
    // rotation, optionally under a parent. Its components are woken at once.
    GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);

    // Marks an object (with its children) or one component for destruction at the end of the
    // current step; it receives no further callbacks.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // The object's root, with all its children, moves into every scene loaded later.
    void KeepAcrossLoads(GameObject& object);

    // The first active object with this name, in creation order.
    GameObject* FindObject(std::string_view objectName) const;
    GameObject* FindObjectIncludingInactive(std::string_view objectName) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& object : objects)
            if (IsFindable(*object, includeInactive))
                if (T* found = object->template GetComponent<T>()) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const auto& object : objects)
            if (IsFindable(*object, includeInactive))
                for (T* match : object->template GetComponents<T>()) found.push_back(match);
        return found;
    }
    std::vector<GameObject*> GetRootObjects() const;

    template <class T>
    T* GetSystem() const {
        for (const auto& system : systems)
            if (auto* match = dynamic_cast<T*>(system.get())) return match;
        return nullptr;
    }

private:
    friend class Runtime;
    friend class GameObject;
    friend class Component;
    friend class SceneBuilder;

    bool IsFindable(const GameObject& object, bool includeInactive) const;
    template <class Predicate>
    GameObject* FindFirst(Predicate matches) const {
        for (const auto& object : objects)
            if (!object->destroyRequested && matches(*object)) return object.get();
        return nullptr;
    }
    static bool CallbackOrder(const Component* a, const Component* b);
    static bool IsKept(const GameObject& object);
    static bool ReceivesCallbacks(const Component& component);
    static bool IsDisposed(const Component* component);
    static void MarkDestroyRequested(GameObject& object);

    // Lifecycle, driven by the Runtime and by GameObject/Component state changes.
    void AttachComponent(Component& component);
    // Brings a component's Awake/OnEnable/OnDisable and start queue in line with its state.
    void Refresh(Component& component);
    void ActivationChanged(GameObject& object);
    void InsertOrdered(Component& component);
    void MergeAddedWhileIterating();
    void ActivationRefresh(GameObject& object);
    void RunPendingStarts();
    void RunFixedStep();
    void RunUpdate();
    void RunLateUpdate();
    void RunEach(const std::vector<Component*>& order, void (Component::*callback)(),
                 const char* callbackName);
    void FlushDestroyed();
    void Dispose(Component& component);
    void DisposeTree(GameObject& object);
    // Ends the scene: every object not kept gets OnDisable/OnDestroy, kept ones OnDisable, the
    // systems OnSceneUnload. Returns the kept objects.
    std::vector<std::unique_ptr<GameObject>> Unload();
    void Adopt(std::vector<std::unique_ptr<GameObject>> keptObjects);
    // Adds objects built by a scene load or an instantiation and wakes them; returns the first.
    GameObject& AddBuilt(std::vector<std::unique_ptr<GameObject>> built);
    void RunSystems(void (SceneSystem::*hook)(), const char* hookName);

    Runtime* runtime;
    std::string name;
    std::vector<std::unique_ptr<SceneSystem>> systems;
    std::vector<std::unique_ptr<GameObject>> objects;  // creation order
    // Per-step callback order, each of only the components with work in that callback.
    std::vector<Component*> fixedUpdateOrder;
    std::vector<Component*> updateOrder;
    std::vector<Component*> lateUpdateOrder;
    std::vector<Component*> addedWhileIterating;
    std::vector<Component*> pendingStarts;
    std::vector<Component*> startBatch;
    std::vector<GameObject*> destroyedObjects;
    std::vector<Component*> destroyedComponents;
    int iterating = 0;
    bool unloading = false;
};

}  // namespace Engine
