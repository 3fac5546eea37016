#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

class Component;
class ComponentRegistry;
class Transform;

// Thrown by field readers; the loader adds the file, object and field to the message.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a field reader can look up while it reads a value from a scene or template file.
class FieldContext {
public:
    // An object of the scene or template being loaded, by name; nullptr if there is none.
    virtual GameObject* FindObject(std::string_view name) const = 0;
    // A template by path under content/prefabs/, loaded and checked; throws FieldError.
    virtual Prefab LoadTemplate(std::string_view path) = 0;
    virtual const ComponentRegistry& GetRegistry() const = 0;

protected:
    ~FieldContext() = default;
};

// How a designer-set value of type T is written in a scene file. Other modules add kinds by
// specializing it next to their own types:
//
//     template <> struct Engine::FieldKind<Engine::PhysicMaterial> {
//         static void Read(const nlohmann::json& value, PhysicMaterial& out, FieldContext&
//         context);
//     };
//
// Read throws FieldError for values of the wrong shape or out of range.
template <class T, class Enable = void>
struct FieldKind;

// Text for error messages: the JSON value, shortened.
std::string DescribeValue(const nlohmann::json& value);
// Throws FieldError "expected <what>, got <value>".
[[noreturn]] void ThrowExpected(std::string_view what, const nlohmann::json& value);

// Reads member `key` of a JSON object with FieldKind<T>, prefixing errors with the key; for
// kinds made of named parts (a material's friction and bounciness).
template <class T>
void ReadMember(const nlohmann::json& object, std::string_view key, T& out, FieldContext& context);

template <>
struct FieldKind<bool> {
    static void Read(const nlohmann::json& value, bool& out, FieldContext&);
};
template <>
struct FieldKind<std::int32_t> {
    static void Read(const nlohmann::json& value, std::int32_t& out, FieldContext&);
};
template <>
struct FieldKind<float> {
    static void Read(const nlohmann::json& value, float& out, FieldContext&);
};
template <>
struct FieldKind<double> {
    static void Read(const nlohmann::json& value, double& out, FieldContext&);
};
template <>
struct FieldKind<std::string> {
    static void Read(const nlohmann::json& value, std::string& out, FieldContext&);
};
// [x, y]
template <>
struct FieldKind<Vector2> {
    static void Read(const nlohmann::json& value, Vector2& out, FieldContext&);
};
// [x, y, z]
template <>
struct FieldKind<Vector3> {
    static void Read(const nlohmann::json& value, Vector3& out, FieldContext&);
};
// Euler angles in degrees, [x, y, z].
template <>
struct FieldKind<Quaternion> {
    static void Read(const nlohmann::json& value, Quaternion& out, FieldContext&);
};
// [r, g, b] or [r, g, b, a], each 0..1; alpha defaults to 1.
template <>
struct FieldKind<Color> {
    static void Read(const nlohmann::json& value, Color& out, FieldContext&);
};
// An object of the scene by name, or null.
template <>
struct FieldKind<GameObject*> {
    static void Read(const nlohmann::json& value, GameObject*& out, FieldContext& context);
};
// The placement of an object of the scene by name, or null.
template <>
struct FieldKind<Transform*> {
    static void Read(const nlohmann::json& value, Transform*& out, FieldContext& context);
};
// A template by path, or null.
template <>
struct FieldKind<Prefab> {
    static void Read(const nlohmann::json& value, Prefab& out, FieldContext& context);
};

// The component of type T on the object of the scene with this name, or null.
template <class T>
struct FieldKind<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void Read(const nlohmann::json& value, T*& out, FieldContext& context) {
        GameObject* object = nullptr;
        FieldKind<GameObject*>::Read(value, object, context);
        if (!object) {
            out = nullptr;
            return;
        }
        out = object->template GetComponent<T>();
        if (!out)
            throw FieldError("object \"" + value.get<std::string>() + "\" has no such component");
    }
};

// A JSON array of values of one kind.
template <class T>
struct FieldKind<std::vector<T>> {
    static void Read(const nlohmann::json& value, std::vector<T>& out, FieldContext& context) {
        if (!value.is_array()) ThrowExpected("a list", value);
        std::vector<T> items(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            try {
                FieldKind<T>::Read(value[i], items[i], context);
            } catch (const FieldError& error) {
                throw FieldError("[" + std::to_string(i) + "]: " + error.what());
            }
        }
        out = std::move(items);
    }
};

// The names a designer writes for the values of an enumeration.
template <class E>
using EnumNames = std::vector<std::pair<std::string, E>>;

template <class E>
void ReadEnum(const nlohmann::json& value, E& out, const EnumNames<E>& names) {
    if (value.is_string())
        for (const auto& [name, enumerator] : names)
            if (name == value.get_ref<const std::string&>()) {
                out = enumerator;
                return;
            }
    std::string choices;
    for (const auto& entry : names) choices += (choices.empty() ? "" : ", ") + entry.first;
    ThrowExpected("one of " + choices, value);
}

template <class T>
void ReadMember(const nlohmann::json& object, std::string_view key, T& out, FieldContext& context) {
    if (!object.is_object()) ThrowExpected("an object", object);
    const auto found = object.find(std::string(key));
    if (found == object.end()) throw FieldError(std::string(key) + ": missing");
    try {
        FieldKind<T>::Read(*found, out, context);
    } catch (const FieldError& error) {
        throw FieldError(std::string(key) + ": " + error.what());
    }
}

}  // namespace Engine
