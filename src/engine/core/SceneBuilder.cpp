/*
 * Builds objects in two passes: Create makes the tree of objects and components and notes each
 * component in a pending list, then ApplyFields walks that list and reads the values. While a
 * value is read, its reader can call back into FindObject or LoadTemplate. A builder serves a
 * single Build, because the result is moved out and the pending list is not emptied.
 */
#include "engine/core/SceneBuilder.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneLoadError.h"

namespace Engine {

std::vector<std::unique_ptr<GameObject>> SceneBuilder::Build(
    const std::vector<const ObjectDefinition*>& roots) {
    for (const ObjectDefinition* root : roots) Create(*root, nullptr);
    ApplyFields();
    // A member is not moved implicitly on return, and a vector of unique pointers cannot be
    // copied.
    return std::move(built);
}

void SceneBuilder::Create(const ObjectDefinition& definition, Transform* parent) {
    auto object = std::make_unique<GameObject>(*target, definition.name);
    GameObject& created = *object;
    // Stored before the children are created, so every parent precedes its children in the result.
    built.push_back(std::move(object));
    created.SetTag(definition.tag);
    created.SetLayer(definition.layer);
    created.SetActive(definition.active);
    Transform& transform = created.GetTransform();
    transform.SetParent(parent, false);
    transform.SetLocalPosition(definition.position);
    transform.SetLocalRotation(definition.rotation);
    transform.SetLocalScale(definition.scale);
    for (const ComponentDefinition& component : definition.components) {
        Component& added =
            created.AttachComponent(component.type->Create(), component.type->GetStepCallbacks());
        added.SetEnabled(component.enabled);
        // Keeps pointers into the definitions, which must therefore outlive Build.
        pending.push_back({&added, &component, &definition});
    }
    for (const ObjectDefinition& child : definition.children) Create(child, &transform);
}

void SceneBuilder::ApplyFields() {
    for (const PendingFields& fields : pending) {
        const ComponentType& type = *fields.definition->type;
        for (const auto& [key, value] : fields.definition->fields.items()) {
            const ContentLocation at{fields.object->file, fields.object->path, type.GetName(), key};
            try {
                // ReadComponent has already rejected keys without a matching field, so the lookup
                // is used directly.
                type.FindField(key)->read(*fields.component, value, *this);
            } catch (const FieldError& error) {
                throw SceneLoadError(at, error.what());
            } catch (const nlohmann::json::exception& error) {
                throw SceneLoadError(at, error.what());
            }
        }
    }
}

// Objects being built win over kept ones of the same name; among duplicates the first created is
// returned.
GameObject* SceneBuilder::FindObject(std::string_view name) const {
    for (const auto& object : built)
        if (object->GetName() == name) return object.get();
    for (const auto& object : keptFrom->objects)
        if (object->GetName() == name && Scene::IsKept(*object)) return object.get();
    return nullptr;
}

Prefab SceneBuilder::LoadTemplate(std::string_view path) {
    try {
        return target->GetRuntime().LoadPrefab(path);
    } catch (const SceneLoadError& error) {
        // Turned into a FieldError so that ApplyFields can add the location of the field that
        // named the template.
        throw FieldError("template \"" + std::string(path) + "\": " + error.what());
    }
}

const ComponentRegistry& SceneBuilder::GetRegistry() const {
    return target->GetRuntime().GetRegistry();
}

}  // namespace Engine
