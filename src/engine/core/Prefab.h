#pragma once

#include <memory>
#include <string>

namespace Engine {

struct PrefabDefinition;

// A template: an object tree read from content/prefabs/<path>.json, checked when it was loaded,
// instantiated with Scene::Instantiate. Empty when a template field was left null.
class Prefab {
public:
    Prefab() = default;
    explicit Prefab(std::shared_ptr<const PrefabDefinition> definition)
        : definition(std::move(definition)) {}

    bool IsValid() const { return definition != nullptr; }
    explicit operator bool() const { return IsValid(); }
    // The path it was loaded by ("Ball", "Hud/Panel").
    const std::string& GetPath() const;
    const PrefabDefinition& GetDefinition() const { return *definition; }

private:
    std::shared_ptr<const PrefabDefinition> definition;
};

}  // namespace Engine
