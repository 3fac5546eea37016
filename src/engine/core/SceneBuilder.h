#pragma once

#include "engine/core/FieldKind.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Engine {

class Component;
class GameObject;
class Scene;
class Transform;
struct ComponentDefinition;
struct ObjectDefinition;

// Makes objects from definitions for a scene without adding them to it: creates every object
// and component first, then sets the fields, so references by name reach any object being
// built. Nothing is woken here; a failure (SceneLoadError) leaves the scene untouched.
class SceneBuilder final : public FieldContext {
public:
    // Names not found among the built objects are looked up among the objects of keptFrom
    // that are kept across loads.
    SceneBuilder(Scene& target, const Scene& keptFrom) : target(&target), keptFrom(&keptFrom) {}

    std::vector<std::unique_ptr<GameObject>> Build(
        const std::vector<const ObjectDefinition*>& roots);

    GameObject* FindObject(std::string_view name) const override;
    Prefab LoadTemplate(std::string_view path) override;
    const ComponentRegistry& GetRegistry() const override;

private:
    void Create(const ObjectDefinition& definition, Transform* parent);
    void ApplyFields();

    struct PendingFields {
        Component* component;
        const ComponentDefinition* definition;
        const ObjectDefinition* object;
    };

    Scene* target;
    const Scene* keptFrom;
    std::vector<std::unique_ptr<GameObject>> built;
    std::vector<PendingFields> pending;
};

}  // namespace Engine
