/*
 * Converts JSON values from scene and template files into typed component fields, and throws
 * FieldError when a value does not fit. The number, vector and colour readers assign only after
 * their checks pass, so a refused value leaves the field unchanged. Readers for objects,
 * transforms and templates look names up through the FieldContext, and the method call reader
 * combines an object lookup with the component registry.
 */
#include "engine/core/FieldKind.h"

#include "engine/core/ComponentRegistry.h"

#include <cmath>
#include <limits>
#include <typeindex>

namespace Engine {

namespace {

constexpr std::size_t LongestDescribedValue = 40;

bool IsFiniteNumber(const nlohmann::json& value) {
    // The type test comes first because get<double> throws the JSON library's own exception for a
    // non-number, not a FieldError.
    return value.is_number() && std::isfinite(value.get<double>());
}

bool IsFloat(const nlohmann::json& value) {
    // The range is tested as a double, before narrowing: 1e39 is a finite double but lies above
    // the float limit of about 3.4e38, so it is refused.
    return IsFiniteNumber(value) &&
           std::abs(value.get<double>()) <= std::numeric_limits<float>::max();
}

template <std::size_t N>
glm::vec<N, float> ReadFloats(const nlohmann::json& value, std::string_view what) {
    if (!value.is_array() || value.size() != N) ThrowExpected(what, value);
    glm::vec<N, float> result{};
    for (std::size_t i = 0; i < N; ++i) {
        // The error quotes the whole array, not just the bad element, so the message shows the
        // value as it was written.
        if (!IsFloat(value[i])) ThrowExpected(what, value);
        result[static_cast<int>(i)] = value[i].get<float>();
    }
    return result;
}

const std::string& ReadName(const nlohmann::json& value, std::string_view what) {
    if (!value.is_string()) ThrowExpected(what, value);
    return value.get_ref<const std::string&>();
}

}  // namespace

std::string DescribeValue(const nlohmann::json& value) {
    std::string text = value.dump();
    // A 50-byte dump becomes its first 40 bytes plus three dots, 43 in all.
    if (text.size() > LongestDescribedValue) text = text.substr(0, LongestDescribedValue) + "...";
    return text;
}

void ThrowExpected(std::string_view what, const nlohmann::json& value) {
    throw FieldError("expected " + std::string(what) + ", got " + DescribeValue(value));
}

void FieldKind<bool>::Read(const nlohmann::json& value, bool& out, FieldContext&) {
    if (!value.is_boolean()) ThrowExpected("true or false", value);
    out = value.get<bool>();
}

void FieldKind<std::int32_t>::Read(const nlohmann::json& value, std::int32_t& out, FieldContext&) {
    // This tests how the number is stored, so 3.0 is refused although its value is whole.
    if (!value.is_number_integer()) ThrowExpected("a whole number", value);
    using Limits = std::numeric_limits<std::int32_t>;
    // Unsigned values are compared as unsigned, because 18446744073709551615 read as a signed
    // 64-bit number would turn into -1 and pass. In the signed branch -2147483648 is accepted and
    // -2147483649 is not.
    if (value.is_number_unsigned() ? value.get<std::uint64_t>() > std::uint64_t{Limits::max()}
                                   : (value.get<std::int64_t>() < Limits::min() ||
                                      value.get<std::int64_t>() > Limits::max()))
        ThrowExpected("a 32-bit whole number", value);
    out = value.get<std::int32_t>();
}

void FieldKind<double>::Read(const nlohmann::json& value, double& out, FieldContext&) {
    if (!IsFiniteNumber(value)) ThrowExpected("a number", value);
    out = value.get<double>();
}

void FieldKind<float>::Read(const nlohmann::json& value, float& out, FieldContext&) {
    if (!IsFloat(value)) ThrowExpected("a number", value);
    out = value.get<float>();
}

void FieldKind<std::string>::Read(const nlohmann::json& value, std::string& out, FieldContext&) {
    out = ReadName(value, "a string");
}

void FieldKind<Vector2>::Read(const nlohmann::json& value, Vector2& out, FieldContext&) {
    out = ReadFloats<2>(value, "[x, y]");
}

void FieldKind<Vector3>::Read(const nlohmann::json& value, Vector3& out, FieldContext&) {
    out = ReadFloats<3>(value, "[x, y, z]");
}

void FieldKind<Quaternion>::Read(const nlohmann::json& value, Quaternion& out, FieldContext&) {
    out = Euler(ReadFloats<3>(value, "Euler angles in degrees [x, y, z]"));
}

void FieldKind<Color>::Read(const nlohmann::json& value, Color& out, FieldContext&) {
    constexpr std::string_view what = "a colour [r, g, b] or [r, g, b, a] with parts 0..1";
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) ThrowExpected(what, value);
    // The colour is built in a local so that the range check can still refuse it: [1, 0.5, 0]
    // becomes (1, 0.5, 0, 1), while [1, 0, 0, 2] throws and leaves the target alone.
    Color color =
        value.size() == 3 ? Color(ReadFloats<3>(value, what), 1.0f) : ReadFloats<4>(value, what);
    for (int i = 0; i < 4; ++i)
        if (color[i] < 0.0f || color[i] > 1.0f) ThrowExpected(what, value);
    out = color;
}

void FieldKind<GameObject*>::Read(const nlohmann::json& value, GameObject*& out,
                                  FieldContext& context) {
    if (value.is_null()) {
        out = nullptr;
        return;
    }
    const std::string& name = ReadName(value, "an object name or null");
    // The target is overwritten before the check, so after a failed lookup it holds null, not its
    // previous object.
    out = context.FindObject(name);
    if (!out) throw FieldError("no object named \"" + name + "\"");
}

void FieldKind<Transform*>::Read(const nlohmann::json& value, Transform*& out,
                                 FieldContext& context) {
    GameObject* object = nullptr;
    FieldKind<GameObject*>::Read(value, object, context);
    out = object ? &object->GetTransform() : nullptr;
}

void FieldKind<Prefab>::Read(const nlohmann::json& value, Prefab& out, FieldContext& context) {
    if (value.is_null()) {
        out = Prefab();
        return;
    }
    out = context.LoadTemplate(ReadName(value, "a template path or null"));
}

void FieldKind<MethodCall>::Read(const nlohmann::json& value, MethodCall& out,
                                 FieldContext& context) {
    constexpr std::string_view what = "{\"object\": NAME, \"method\": NAME, \"argument\": VALUE}";
    if (!value.is_object()) ThrowExpected(what, value);
    // Refusing unknown keys means a misspelt "arguments" is reported instead of the argument being
    // silently dropped.
    for (const auto& [key, part] : value.items())
        if (key != "object" && key != "method" && key != "argument" && key != "component")
            throw FieldError("unknown key \"" + key + "\" in a method call");
    if (!value.contains("object") || !value.contains("method")) ThrowExpected(what, value);

    GameObject* object = nullptr;
    FieldKind<GameObject*>::Read(value["object"], object, context);
    // The object reader accepts null, but a call needs a target, so null is refused here.
    if (!object) ThrowExpected(what, value);
    const std::string& method = ReadName(value["method"], "a method name");
    // The pointer refers to the string inside the JSON value, so no copy is made; null means that
    // any component type will do.
    const std::string* onlyType =
        value.contains("component") ? &ReadName(value["component"], "a component type") : nullptr;
    // An explicit null still counts as a given argument; only a missing key reaches the binding as
    // a null pointer.
    const auto argument = value.find("argument");

    for (const auto& component : object->GetAllComponents()) {
        Component& instance = *component;
        // typeid on a reference gives the object's dynamic type, so the lookup needs that exact
        // class to be registered, not just a base of it.
        const ComponentType* type = context.GetRegistry().Find(std::type_index(typeid(instance)));
        if (!type || (onlyType && type->GetName() != *onlyType)) continue;
        // The first matching component in the object's order wins. The argument is converted now,
        // so a bad one throws during reading, not when the call is made, and no later component is
        // tried.
        if (const MethodBinding* binding = type->FindMethod(method)) {
            out =
                MethodCall(instance, method,
                           binding->bind(argument == value.end() ? nullptr : &*argument, context));
            return;
        }
    }
    // This is also reached when "component" names a type that the object does not have.
    throw FieldError("object \"" + object->GetName() + "\" has no component with a method \"" +
                     method + "\"");
}

}  // namespace Engine
