/*
 * Builds game objects, gives them ownership of their components and carries activation changes
 * down the transform tree. Objects and components draw their creation order from one shared
 * counter, so their numbers can be compared with each other. SetActive changes only the object's
 * own flag; the effective flag is recomputed from the parent and, when it flips, reported to the
 * scene and passed on to the children.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>
#include <typeindex>

namespace Engine {

namespace {

std::uint64_t NextCreationOrder() {
    // Only the relative order matters (callback order); it runs on the main thread only.
    static std::uint64_t last = 0;
    return ++last;
}

std::string TypeName(const Component& component, const ComponentRegistry& registry) {
    if (const ComponentType* type = registry.Find(std::type_index(typeid(component))))
        return type->GetName();
    int status = 0;
    // The demangler allocates its result with malloc, hence the free below, which also accepts
    // null; the text is copied into name first.
    char* demangled = abi::__cxa_demangle(typeid(component).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(component).name();
    std::free(demangled);
    return name;
}

}  // namespace

GameObject::GameObject(Scene& scene, std::string name)
    : scene(&scene), name(std::move(name)), creationOrder(NextCreationOrder()), transform(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int value) {
    if (value < 0 || value >= LayerCount) throw std::out_of_range("layers are 0..31");
    layer = value;
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    activeSelf = value;
    RefreshActiveInHierarchy();
}

Component& GameObject::AttachComponent(std::unique_ptr<Component> component,
                                       StepCallbacks stepCallbacks) {
    Component& added = *component;
    added.gameObject = this;
    added.stepCallbacks = stepCallbacks;
    added.typeName = TypeName(added, scene->GetRuntime().GetRegistry());
    added.creationOrder = NextCreationOrder();
    components.push_back(std::move(component));
    // Back pointer, callbacks, type name and order are set by now, since the scene may wake the
    // component at once.
    if (attached) scene->AttachComponent(added);
    return added;
}

bool GameObject::IsGone(const Component& component) {
    return component.destroyRequested || component.disposing;
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform.GetParent();
    const bool now = activeSelf && (!parent || parent->GetGameObject().activeInHierarchy);
    // Stopping here spares the subtree: activating a child under an inactive parent gives false
    // again, so nothing is reported.
    if (now == activeInHierarchy) return;
    activeInHierarchy = now;
    if (attached) scene->ActivationChanged(*this);
    // A copy: callbacks of the children may reparent them.
    const std::vector<Transform*> children = transform.children;
    for (Transform* child : children) child->owner->RefreshActiveInHierarchy();
}

}  // namespace Engine
