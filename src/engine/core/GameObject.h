#pragma once

#include "engine/core/Ref.h"
#include "engine/core/StepCallbacks.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class Component;
class Scene;

// A named object of a scene with a tag, a layer (0..31), an active flag, its Transform and the
// components it owns, in the order they were added.
class GameObject {
public:
    static constexpr int LayerCount = 32;

    GameObject(Scene& scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& GetName() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& GetTag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool CompareTag(std::string_view value) const { return tag == value; }
    int GetLayer() const { return layer; }
    // Layers outside 0..31 are refused (std::out_of_range).
    void SetLayer(int value);

    bool IsActiveSelf() const { return activeSelf; }
    // Active itself and every parent active.
    bool IsActiveInHierarchy() const { return activeInHierarchy; }
    // Activation wakes, enables and schedules the start of components that were waiting for it;
    // deactivation disables them and ends their routines, for this object and its children.
    void SetActive(bool value);

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }
    Scene& GetScene() const { return *scene; }

    // Adds a component; on an active object in a running scene it is woken at once.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        AttachComponent(std::move(component), StepCallbacks::Of<T>());
        return added;
    }
    Component& AttachComponent(std::unique_ptr<Component> component,
                               StepCallbacks stepCallbacks = {});

    template <class T>
    T* GetComponent() const {
        for (const auto& component : components)
            if (auto* match = dynamic_cast<T*>(component.get()); match && !IsGone(*component))
                return match;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components)
            if (auto* match = dynamic_cast<T*>(component.get()); match && !IsGone(*component))
                found.push_back(match);
        return found;
    }
    // This object first, then its children depth-first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (std::size_t i = 0; i < transform.GetChildCount(); ++i)
            if (T* found = transform.GetChild(i).GetGameObject().GetComponentInChildren<T>(
                    includeInactive))
                return found;
        return nullptr;
    }
    // This object first, then its parents.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* at = &transform; at; at = at->GetParent())
            if (T* found = at->GetGameObject().GetComponent<T>()) return found;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& GetAllComponents() const { return components; }

    // Destroy has been asked for; the object disappears at the end of the current step.
    bool IsDestroyRequested() const { return destroyRequested; }
    const Lifetime& GetLifetime() const { return lifetime; }
    // Scene-unique, increasing with creation; the order of per-step callbacks.
    std::uint64_t GetCreationOrder() const { return creationOrder; }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;

    static bool IsGone(const Component& component);
    void RefreshActiveInHierarchy();

    Scene* scene;
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool attached = false;  // registered with its scene's lists (false while a load builds it)
    bool destroyRequested = false;
    bool keepAcrossLoads = false;
    bool disposing = false;  // its components' OnDestroy have run; freed at the end of the flush
    std::uint64_t creationOrder = 0;
    Transform transform;
    std::vector<std::unique_ptr<Component>> components;
    Lifetime lifetime = std::make_shared<const bool>(true);
};

}  // namespace Engine
