#pragma once

#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Engine {

class ComponentRegistry;
class ComponentType;
class Content;

// Definitions read from scene and template files, checked for shape, known keys, registered
// component types and known field names. Field values are checked when objects are built.
struct ComponentDefinition {
    const ComponentType* type = nullptr;
    bool enabled = true;
    nlohmann::json fields;  // field name -> value
};

struct ObjectDefinition {
    std::string file;  // for messages: the file it was read from
    std::string path;  // for messages: "Parent/Child"
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vector3 position{0.0f};
    Quaternion rotation = IdentityRotation;
    Vector3 scale{1.0f};
    std::vector<ComponentDefinition> components;
    std::vector<ObjectDefinition> children;
};

// A template file holds one object (with its children).
struct PrefabDefinition {
    std::string path;
    ObjectDefinition root;
};

// A scene file: {"include": [template paths], "objects": [objects]}.
struct SceneFileContents {
    std::vector<std::string> includes;
    std::vector<ObjectDefinition> objects;
};

// The JSON of a content file; SceneLoadError naming the file when it is missing or malformed.
nlohmann::json ReadContentJson(const Content& content, const std::string& file);

ObjectDefinition ReadObjectDefinition(const nlohmann::json& value, const std::string& file,
                                      const std::string& parentPath,
                                      const ComponentRegistry& registry);

SceneFileContents ReadSceneFile(const nlohmann::json& value, const std::string& file,
                                const ComponentRegistry& registry);

}  // namespace Engine
