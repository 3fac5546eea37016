/*
 * Runs the lifecycle of one scene's objects: waking, starting, per-step callbacks, deferred
 * destruction and the handover of kept objects. One vector owns the objects in creation order,
 * while the callback lists and queues hold raw pointers, so FlushDestroyed purges those lists
 * before it frees anything. Changes of state end in Refresh, which compares a component's flags
 * with what they should be and fires the matching callbacks. Callbacks may call back into the
 * scene, so additions during a callback loop are parked and destruction is queued. Unload hands
 * its result to the Adopt of the next scene.
 */
#include "engine/core/Scene.h"

#include "engine/core/CallbackGuard.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneFile.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace Engine {

// Compares the object's creation order first and the component's own order second: component 9 of
// object 2 runs before component 1 of object 3.
bool Scene::CallbackOrder(const Component* a, const Component* b) {
    return std::pair(a->GetGameObject().GetCreationOrder(), a->creationOrder) <
           std::pair(b->GetGameObject().GetCreationOrder(), b->creationOrder);
}

// The keep flag is read from the root alone, so a child follows its root. An object marked for
// destruction is not kept even below a kept root.
bool Scene::IsKept(const GameObject& object) {
    const Transform* root = &object.GetTransform();
    while (root->GetParent()) root = root->GetParent();
    return root->GetGameObject().keepAcrossLoads && !object.IsDestroyRequested();
}

// Checked right before each call, because an earlier callback in the same loop may have disabled
// or destroyed this component while it is still in the list.
bool Scene::ReceivesCallbacks(const Component& component) {
    return component.live && component.started && !component.destroyRequested &&
           !component.GetGameObject().IsDestroyRequested();
}

bool Scene::IsDisposed(const Component* component) {
    return component->disposing || component->GetGameObject().disposing;
}

// Flags the whole subtree at once, so searches and callbacks skip the children immediately,
// although Destroy queues only the top object.
void Scene::MarkDestroyRequested(GameObject& object) {
    object.destroyRequested = true;
    Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.GetChildCount(); ++i)
        MarkDestroyRequested(transform.GetChild(i).GetGameObject());
}

Scene::Scene(Runtime& runtime, std::string name) : runtime(&runtime), name(std::move(name)) {}

Scene::~Scene() {
    // Objects of a scene that never became active (a failed load) still may not leave routines.
    for (const auto& object : objects)
        for (const auto& component : object->components) runtime->GetRoutines().StopAll(*component);
}

GameObject& Scene::CreateObject(std::string objectName) {
    auto object = std::make_unique<GameObject>(*this, std::move(objectName));
    GameObject& created = *object;
    // Refresh ignores components of objects that are not attached. An empty object has nothing
    // left to build, so it is attached right away.
    created.attached = true;
    objects.push_back(std::move(object));
    return created;
}

GameObject& Scene::Instantiate(const Prefab& prefab, Transform* parent) {
    if (!prefab) throw std::invalid_argument("cannot instantiate an empty template");
    auto built = SceneBuilder(*this, *this).Build({&prefab.GetDefinition().root});
    // The builder stores a parent before its children, so front() is the template's root. It is
    // parented before AddBuilt, so Awake already sees the final hierarchy.
    if (parent) built.front()->GetTransform().SetParent(parent, false);
    return AddBuilt(std::move(built));
}

GameObject& Scene::Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                               Transform* parent) {
    if (!prefab) throw std::invalid_argument("cannot instantiate an empty template");
    auto built = SceneBuilder(*this, *this).Build({&prefab.GetDefinition().root});
    Transform& root = built.front()->GetTransform();
    if (parent) root.SetParent(parent, false);
    // Set after parenting, so the world placement is worked out against the final parent.
    root.SetPositionAndRotation(position, rotation);
    return AddBuilt(std::move(built));
}

void Scene::Destroy(GameObject& object) {
    // A child of a destroyed object is already flagged and is not queued again. During an unload
    // requests are dropped, since Unload disposes of what is not kept.
    if (object.destroyRequested || unloading) return;
    MarkDestroyRequested(object);
    destroyedObjects.push_back(&object);
}

void Scene::Destroy(Component& component) {
    if (component.destroyRequested || component.GetGameObject().destroyRequested || unloading)
        return;
    component.destroyRequested = true;
    destroyedComponents.push_back(&component);
}

void Scene::KeepAcrossLoads(GameObject& object) {
    object.GetTransform().GetRoot().GetGameObject().keepAcrossLoads = true;
}

GameObject* Scene::FindObject(std::string_view objectName) const {
    return FindFirst([&](const GameObject& object) {
        return object.activeInHierarchy && object.name == objectName;
    });
}

GameObject* Scene::FindObjectIncludingInactive(std::string_view objectName) const {
    return FindFirst([&](const GameObject& object) { return object.name == objectName; });
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    return FindFirst(
        [&](const GameObject& object) { return object.activeInHierarchy && object.tag == tag; });
}

std::vector<GameObject*> Scene::FindObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (const auto& object : objects)
        if (IsFindable(*object, false) && object->tag == tag) found.push_back(object.get());
    return found;
}

std::vector<GameObject*> Scene::GetRootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& object : objects)
        if (!object->GetTransform().GetParent() && !object->destroyRequested)
            roots.push_back(object.get());
    return roots;
}

// Objects marked for destruction are hidden even when inactive ones are asked for, though their
// memory lasts until the next flush.
bool Scene::IsFindable(const GameObject& object, bool includeInactive) const {
    return !object.destroyRequested && (includeInactive || object.activeInHierarchy);
}

// The component joins its lists whether or not it is enabled; later switches only change its live
// flag, which ReceivesCallbacks tests.
void Scene::AttachComponent(Component& component) {
    InsertOrdered(component);
    Refresh(component);
}

void Scene::InsertOrdered(Component& component) {
    if (iterating > 0) {
        // Joining mid-loop would shift the loop's position; it starts next time anyway.
        addedWhileIterating.push_back(&component);
        return;
    }
    // Inserting at the upper bound keeps each list sorted by CallbackOrder, so a component added
    // late to an early object still runs at that object's turn.
    const auto insert = [&component](std::vector<Component*>& order) {
        order.insert(std::upper_bound(order.begin(), order.end(), &component, CallbackOrder),
                     &component);
    };
    if (component.stepCallbacks.fixedUpdate) insert(fixedUpdateOrder);
    if (component.stepCallbacks.update) insert(updateOrder);
    if (component.stepCallbacks.lateUpdate) insert(lateUpdateOrder);
}

void Scene::MergeAddedWhileIterating() {
    for (Component* component : addedWhileIterating) InsertOrdered(*component);
    addedWhileIterating.clear();
}

void Scene::Refresh(Component& component) {
    GameObject& object = component.GetGameObject();
    if (!object.attached || unloading || component.disposing) return;
    // A lambda, because it is evaluated again after Awake, which may itself deactivate or destroy
    // the object.
    const auto objectActive = [&] {
        return object.activeInHierarchy && !object.destroyRequested && !component.destroyRequested;
    };
    if (objectActive() && !component.awoken) {
        // Set before the call, so a Refresh triggered from inside Awake does not run Awake a
        // second time. Being disabled does not hold Awake back, only OnEnable.
        component.awoken = true;
        InvokeGuarded(component, "Awake", [&] { component.Awake(); });
    }
    const bool shouldLive = objectActive() && component.enabled && component.awoken;
    if (shouldLive && !component.live) {
        component.live = true;
        InvokeGuarded(component, "OnEnable", [&] { component.OnEnable(); });
        // A component switched off and on again before its first start is still queued just once.
        if (!component.started && !component.startQueued) {
            component.startQueued = true;
            pendingStarts.push_back(&component);
        }
    } else if (!shouldLive && component.live) {
        component.live = false;
        InvokeGuarded(component, "OnDisable", [&] { component.OnDisable(); });
    }
}

void Scene::ActivationChanged(GameObject& object) {
    // Index loop: a callback may add components to this object.
    for (std::size_t i = 0; i < object.components.size(); ++i) {
        Component& component = *object.components[i];
        // Done for every component, live or not, when the object is inactive; Refresh itself does
        // not stop routines.
        if (!object.activeInHierarchy) runtime->GetRoutines().StopAll(component);
        Refresh(component);
    }
}

void Scene::RunPendingStarts() {
    while (!pendingStarts.empty()) {
        // Swapping lets a Start queue more components without touching the vector being walked. If
        // A's Start instantiates B, B lands in pendingStarts and starts on the next pass of the
        // same call.
        startBatch.swap(pendingStarts);
        for (Component* component : startBatch) {
            // Cleared even when the start is skipped below, so a component that was disabled in
            // the meantime is queued again when it is next enabled.
            component->startQueued = false;
            if (component->started || !component->live || component->destroyRequested ||
                component->GetGameObject().destroyRequested)
                continue;
            component->started = true;
            InvokeGuarded(*component, "Start", [component] { component->Start(); });
        }
        startBatch.clear();
    }
}

void Scene::RunFixedStep() {
    RunSystems(&SceneSystem::BeforeFixedUpdates, "BeforeFixedUpdates");
    RunEach(fixedUpdateOrder, &Component::FixedUpdate, "FixedUpdate");
    RunSystems(&SceneSystem::AfterFixedUpdates, "AfterFixedUpdates");
    // Flushing comes last, so objects destroyed during this step are still valid memory for the
    // systems' AfterFixedUpdates.
    FlushDestroyed();
}

void Scene::RunUpdate() {
    RunEach(updateOrder, &Component::Update, "Update");
}

void Scene::RunLateUpdate() {
    RunEach(lateUpdateOrder, &Component::LateUpdate, "LateUpdate");
}

void Scene::RunEach(const std::vector<Component*>& order, void (Component::*callback)(),
                    const char* callbackName) {
    // While this is above zero InsertOrdered parks new components, since an insertion could
    // invalidate the iterators of the loop below.
    ++iterating;
    for (Component* component : order)
        if (ReceivesCallbacks(*component))
            InvokeGuarded(*component, callbackName, [=] { (component->*callback)(); });
    // Must drop before the merge, or InsertOrdered would park the same components again.
    --iterating;
    MergeAddedWhileIterating();
}

void Scene::Dispose(Component& component) {
    if (component.disposing) return;
    // Set before any callback, so OnDisable and OnDestroy run at most once and a Refresh from
    // within them cannot revive the component. A component that was never awoken gets no
    // OnDestroy.
    component.disposing = true;
    runtime->GetRoutines().StopAll(component);
    if (component.live) {
        component.live = false;
        InvokeGuarded(component, "OnDisable", [&] { component.OnDisable(); });
    }
    if (component.awoken) InvokeGuarded(component, "OnDestroy", [&] { component.OnDestroy(); });
}

// Parents are disposed of before their children. An object may be visited twice when it and its
// parent were both queued; Dispose then returns early.
void Scene::DisposeTree(GameObject& object) {
    object.disposing = true;
    for (std::size_t i = 0; i < object.components.size(); ++i) Dispose(*object.components[i]);
    Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.GetChildCount(); ++i)
        DisposeTree(transform.GetChild(i).GetGameObject());
}

void Scene::FlushDestroyed() {
    if (unloading) return;
    // OnDestroy may destroy more; go on until nothing is left.
    while (!destroyedComponents.empty() || !destroyedObjects.empty()) {
        std::vector<Component*> components;
        // Taking the lists by swap sends requests made during disposal into the emptied members,
        // where the next pass finds them.
        components.swap(destroyedComponents);
        std::vector<GameObject*> roots;
        roots.swap(destroyedObjects);

        for (Component* component : components) Dispose(*component);
        for (GameObject* root : roots) DisposeTree(*root);

        // IsDisposed reads the component and its object, so the lists must be purged while both
        // still exist.
        std::erase_if(fixedUpdateOrder, IsDisposed);
        std::erase_if(updateOrder, IsDisposed);
        std::erase_if(lateUpdateOrder, IsDisposed);
        std::erase_if(pendingStarts, IsDisposed);
        // Single components are freed before whole objects, because a component's object may
        // itself be in this batch and has to be alive for this lookup.
        for (Component* component : components)
            std::erase_if(component->GetGameObject().components,
                          [component](const auto& owned) { return owned.get() == component; });
        for (GameObject* root : roots) {
            Transform* parent = root->GetTransform().GetParent();
            // Only a surviving parent needs its child detached. If a child and then its parent
            // were destroyed in one step, the parent is disposing too and both are freed together
            // below.
            if (parent && !parent->GetGameObject().disposing)
                root->GetTransform().DetachFromParent();
        }
        std::erase_if(objects, [](const auto& object) { return object->disposing; });
    }
}

std::vector<std::unique_ptr<GameObject>> Scene::Unload() {
    // Has to come before the flag is set: from then on Destroy, FlushDestroyed and Refresh return
    // without doing anything.
    FlushDestroyed();
    unloading = true;
    // Kept objects leave this scene's systems before the rest is torn down.
    for (const auto& object : objects) {
        if (!IsKept(*object)) continue;
        for (std::size_t i = 0; i < object->components.size(); ++i) {
            Component& component = *object->components[i];
            if (!component.live) continue;
            // Done by hand because Refresh is now inert. The awoken and started flags stay set, so
            // in the next scene the component gets OnEnable again but not Awake or a second Start.
            component.live = false;
            InvokeGuarded(component, "OnDisable", [&] { component.OnDisable(); });
        }
    }
    // Index loop: OnDestroy may still create objects; they go with the scene.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Refers to the object itself, not to the vector slot, so it stays valid when a callback
        // makes the vector grow.
        GameObject& object = *objects[i];
        if (IsKept(object)) continue;
        object.disposing = true;
        for (std::size_t c = 0; c < object.components.size(); ++c) Dispose(*object.components[c]);
    }
    RunSystems(&SceneSystem::OnSceneUnload, "OnSceneUnload");

    std::vector<std::unique_ptr<GameObject>> kept;
    // An object already disposed of stays behind even if a later OnDestroy marked its root as
    // kept.
    for (auto& object : objects)
        if (!object->disposing && IsKept(*object)) kept.push_back(std::move(object));
    // The moves leave null entries, which the destructor would otherwise dereference.
    std::erase(objects, nullptr);
    fixedUpdateOrder.clear();
    updateOrder.clear();
    lateUpdateOrder.clear();
    pendingStarts.clear();
    addedWhileIterating.clear();
    return kept;
}

void Scene::Adopt(std::vector<std::unique_ptr<GameObject>> keptObjects) {
    for (const auto& object : keptObjects) {
        object->scene = this;
        for (const auto& component : object->components) {
            // The old scene's start queue was cleared. With the flag still set, Refresh would take
            // the component for queued and it would never start.
            component->startQueued = false;
            InsertOrdered(*component);
        }
    }
    // Waking begins only after all kept objects have been appended. Objects that callbacks add
    // meanwhile are visited as well, which changes nothing if their state is already up to date.
    const std::size_t firstIndex = objects.size();
    std::move(keptObjects.begin(), keptObjects.end(), std::back_inserter(objects));
    for (std::size_t i = firstIndex; i < objects.size(); ++i) ActivationRefresh(*objects[i]);
}

// The list must not be empty. The returned reference survives the moves, since only the owning
// pointers change place.
GameObject& Scene::AddBuilt(std::vector<std::unique_ptr<GameObject>> built) {
    GameObject& first = *built.front();
    const std::size_t firstIndex = objects.size();
    for (auto& object : built) {
        object->attached = true;
        for (const auto& component : object->components) InsertOrdered(*component);
        objects.push_back(std::move(object));
    }
    // All objects exist before the first Awake, so Awake can find its partners.
    for (std::size_t i = firstIndex; i < objects.size(); ++i) ActivationRefresh(*objects[i]);
    return first;
}

// Unlike ActivationChanged this leaves routines alone. It goes by index because Awake may add
// components.
void Scene::ActivationRefresh(GameObject& object) {
    for (std::size_t i = 0; i < object.components.size(); ++i) Refresh(*object.components[i]);
}

// Exceptions are caught per system, so one that fails is logged and the others still get the hook.
void Scene::RunSystems(void (SceneSystem::*hook)(), const char* hookName) {
    for (const auto& system : systems) {
        try {
            (system.get()->*hook)();
        } catch (const std::exception& error) {
            spdlog::error("scene \"{}\": {} of a scene system failed: {}", name, hookName,
                          error.what());
        }
    }
}

}  // namespace Engine
