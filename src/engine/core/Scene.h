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
        for (Component* component : ordered)
            if (auto* match = dynamic_cast<T*>(component);
                match && IsFindable(*component, includeInactive))
                return match;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (Component* component : ordered)
            if (auto* match = dynamic_cast<T*>(component);
                match && IsFindable(*component, includeInactive))
                found.push_back(match);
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

    bool IsFindable(const Component& component, bool includeInactive) const;

    // Lifecycle, driven by the Runtime and by GameObject/Component state changes.
    void Attach(GameObject& object);
    void AttachComponent(Component& component);
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void RunPendingStarts();
    void RunFixedStep();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroyed();
    std::vector<std::unique_ptr<GameObject>> Unload();
    void Adopt(std::vector<std::unique_ptr<GameObject>> keptObjects);
    GameObject& AddBuilt(std::vector<std::unique_ptr<GameObject>> built);

    Runtime* runtime;
    std::string name;
    std::vector<std::unique_ptr<SceneSystem>> systems;
    std::vector<std::unique_ptr<GameObject>> objects;  // creation order
    std::vector<Component*> ordered;                   // per-step callback order
    std::vector<Component*> addedWhileIterating;
    std::vector<Component*> pendingStarts;
    std::vector<GameObject*> destroyedObjects;
    std::vector<Component*> destroyedComponents;
    int iterating = 0;
};

}  // namespace Engine
