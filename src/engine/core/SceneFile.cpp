/*
 * Parses scene and template JSON into plain definitions, checking structure and key names on the
 * way. ReadContentJson yields the parsed text, ReadSceneFile or ReadObjectDefinition walks it, and
 * objects recurse into their children. Object keys are converted at once, while component fields
 * are only checked by name and stored as JSON, to be read when the objects exist. Every problem
 * found here becomes a SceneLoadError whose ContentLocation is narrowed step by step from file to
 * object, component and field.
 */
#include "engine/core/SceneFile.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Content.h"
#include "engine/core/SceneLoadError.h"

#include <stdexcept>

namespace Engine {

namespace {

// Object keys hold plain values only: no references or templates.
class PlainValues final : public FieldContext {
public:
    explicit PlainValues(const ComponentRegistry& registry) : registry(&registry) {}
    GameObject* FindObject(std::string_view) const override { return nullptr; }
    Prefab LoadTemplate(std::string_view) override {
        throw FieldError("templates are not allowed here");
    }
    const ComponentRegistry& GetRegistry() const override { return *registry; }

private:
    const ComponentRegistry* registry;
};

// FieldKind reports a bad value without knowing where it stands, so the error is rethrown here
// with the location the caller supplies.
template <class T>
T ReadKey(const nlohmann::json& value, const ContentLocation& at,
          const ComponentRegistry& registry) {
    T out{};
    PlainValues context(registry);
    try {
        FieldKind<T>::Read(value, out, context);
    } catch (const FieldError& error) {
        throw SceneLoadError(at, error.what());
    }
    return out;
}

// The location is taken by value because it is refined on the way: first the component name, then
// the field at fault.
ComponentDefinition ReadComponent(const nlohmann::json& value, ContentLocation at,
                                  const ComponentRegistry& registry) {
    if (!value.is_object())
        throw SceneLoadError(
            at, "expected a component {\"type\": NAME, fields...}, got " + DescribeValue(value));
    const auto typeName = value.find("type");
    if (typeName == value.end() || !typeName->is_string())
        throw SceneLoadError(at, "a component needs a \"type\"");
    ComponentDefinition definition;
    definition.type = registry.Find(typeName->get<std::string>());
    // Filled in before the check below, so the error can show which type name was not found.
    at.component = typeName->get<std::string>();
    if (!definition.type) throw SceneLoadError(at, "unknown component type");
    // Keeps the stored value an object even when the component lists no fields.
    definition.fields = nlohmann::json::object();
    for (const auto& [key, field] : value.items()) {
        if (key == "type") continue;
        // Handled before the field lookup, so this key always sets the component's own switch and
        // never a field of its type.
        if (key == "enabled") {
            at.field = key;
            definition.enabled = ReadKey<bool>(field, at, registry);
            continue;
        }
        // Only the name is checked here. The value may refer to objects that do not exist yet, so
        // SceneBuilder reads it later.
        if (!definition.type->FindField(key)) {
            at.field = key;
            throw SceneLoadError(at, "unknown field");
        }
        definition.fields[key] = field;
    }
    return definition;
}

}  // namespace

nlohmann::json ReadContentJson(const Content& content, const std::string& file) {
    std::optional<std::string> text;
    try {
        text = content.ReadFile(file);
    } catch (const std::invalid_argument& error) {
        throw SceneLoadError({file}, error.what());
    }
    // An empty result means the file is missing, while a path that ReadFile refuses arrives as the
    // exception handled above.
    if (!text) throw SceneLoadError({file}, "no such file in " + content.GetRoot().string());
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& error) {
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        std::string problem = error.what();
        // The search stops at the first "] ", and adding 2 skips both characters, leaving text
        // that begins with "parse error". A message without that mark is kept whole.
        if (const auto end = problem.find("] "); end != std::string::npos)
            problem = problem.substr(end + 2);
        throw SceneLoadError({file}, "not valid JSON: " + problem);
    }
}

ObjectDefinition ReadObjectDefinition(const nlohmann::json& value, const std::string& file,
                                      const std::string& parentPath,
                                      const ComponentRegistry& registry) {
    // Until the name is known, errors can only point at the parent's path.
    ContentLocation at{file, parentPath};
    if (!value.is_object())
        throw SceneLoadError(
            at, "expected an object {\"name\": ..., ...}, got " + DescribeValue(value));
    ObjectDefinition definition;
    definition.file = file;
    // Looked up before the loop because the children need this object's path, and nlohmann::json
    // iterates keys alphabetically, which puts "children" ahead of "name".
    const auto name = value.find("name");
    if (name == value.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
        throw SceneLoadError(at, "an object needs a non-empty \"name\"");
    definition.name = name->get<std::string>();
    // With parent path "Room" and name "Door" this gives "Room/Door"; a root object is just
    // "Door".
    definition.path = parentPath.empty() ? definition.name : parentPath + "/" + definition.name;
    at.object = definition.path;

    for (const auto& [key, field] : value.items()) {
        // A fresh copy for each key, so the field name does not leak into the location passed on
        // to ReadComponent.
        ContentLocation keyAt = at;
        keyAt.field = key;
        // Already read above; the empty branch keeps the key from being rejected as unknown.
        if (key == "name") {
        } else if (key == "tag") {
            definition.tag = ReadKey<std::string>(field, keyAt, registry);
        } else if (key == "layer") {
            definition.layer = ReadKey<std::int32_t>(field, keyAt, registry);
            // Both ends are allowed: 0 and 31 pass, while -1 and 32 are refused.
            if (definition.layer < 0 || definition.layer > 31)
                throw SceneLoadError(keyAt, "layers are 0..31, got " + DescribeValue(field));
        } else if (key == "active") {
            definition.active = ReadKey<bool>(field, keyAt, registry);
        } else if (key == "position") {
            definition.position = ReadKey<Vector3>(field, keyAt, registry);
        } else if (key == "rotation") {
            definition.rotation = ReadKey<Quaternion>(field, keyAt, registry);
        } else if (key == "scale") {
            definition.scale = ReadKey<Vector3>(field, keyAt, registry);
        } else if (key == "components") {
            if (!field.is_array())
                throw SceneLoadError(keyAt, "expected a list, got " + DescribeValue(field));
            for (const auto& component : field)
                definition.components.push_back(ReadComponent(component, at, registry));
        } else if (key == "children") {
            if (!field.is_array())
                throw SceneLoadError(keyAt, "expected a list, got " + DescribeValue(field));
            // Passing this object's path down lets an error deep in the tree show the full route.
            // List order is kept, and SceneBuilder creates the children in that order.
            for (const auto& child : field)
                definition.children.push_back(
                    ReadObjectDefinition(child, file, definition.path, registry));
        } else {
            throw SceneLoadError(keyAt, "unknown key");
        }
    }
    return definition;
}

// Both keys are optional, so an empty object gives empty contents. Included files are only listed
// here, not opened.
SceneFileContents ReadSceneFile(const nlohmann::json& value, const std::string& file,
                                const ComponentRegistry& registry) {
    if (!value.is_object())
        throw SceneLoadError({file}, "expected {\"include\": [...], \"objects\": [...]}");
    SceneFileContents contents;
    for (const auto& [key, field] : value.items()) {
        const ContentLocation at{file, "", "", key};
        if (key == "include") {
            contents.includes = ReadKey<std::vector<std::string>>(field, at, registry);
        } else if (key == "objects") {
            if (!field.is_array())
                throw SceneLoadError(at, "expected a list, got " + DescribeValue(field));
            // The empty parent path makes these objects roots.
            for (const auto& object : field)
                contents.objects.push_back(ReadObjectDefinition(object, file, "", registry));
        } else {
            throw SceneLoadError(at, "unknown key");
        }
    }
    return contents;
}

}  // namespace Engine
