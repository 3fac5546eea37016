#pragma once

#include "engine/core/FieldKind.h"
#include "engine/core/MethodCall.h"
#include "engine/core/StepCallbacks.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Engine {

class Component;

// One designer-set field: reads its JSON value into a component.
struct FieldBinding {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, FieldContext&)> read;
};

// One method that scene data may bind by name; turns the JSON argument (null pointer when none
// was given) into a ready call.
struct MethodBinding {
    std::string name;
    std::function<std::function<void(Component&)>(const nlohmann::json* argument, FieldContext&)>
        bind;
};

// A component type as scene files know it: its name, how to make one, its fields and methods.
class ComponentType {
public:
    ComponentType(std::string name, std::type_index type,
                  std::function<std::unique_ptr<Component>()> factory, StepCallbacks stepCallbacks)
        : name(std::move(name)),
          type(type),
          factory(std::move(factory)),
          stepCallbacks(stepCallbacks) {}

    const std::string& GetName() const { return name; }
    std::type_index GetType() const { return type; }
    std::unique_ptr<Component> Create() const { return factory(); }
    StepCallbacks GetStepCallbacks() const { return stepCallbacks; }
    const FieldBinding* FindField(std::string_view fieldName) const;
    const MethodBinding* FindMethod(std::string_view methodName) const;
    const std::vector<FieldBinding>& GetFields() const { return fields; }

private:
    template <class T>
    friend class ComponentTypeBuilder;

    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> factory;
    StepCallbacks stepCallbacks;
    std::vector<FieldBinding> fields;
    std::vector<MethodBinding> methods;
};

// Declares the fields and methods of one registered type:
//
//     registry.Add<SessionManager>("SessionManager")
//         .Field("countDown", &SessionManager::countDown)
//         .Field("startLocation", &SessionManager::startLocation)   // Transform*, by object name
//         .Field("ballTemplate", &SessionManager::ballTemplate)     // Prefab, by path
//         .Field("preStartAction", &SessionManager::preStartAction,
//                Engine::EnumNames<PreStartAction>{{"None", PreStartAction::None}, ...})
//         .Method("RetryNetwork", &SessionManager::RetryNetwork);
template <class T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& type) : type(&type) {}

    // A field read with FieldKind<M>; members of base classes of T are fine.
    template <class M, class Owner>
    ComponentTypeBuilder& Field(std::string name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        return Field(std::move(name),
                     [member](T& component, const nlohmann::json& value, FieldContext& context) {
                         FieldKind<M>::Read(value, component.*member, context);
                     });
    }

    // An enumeration field written by name.
    template <class E, class Owner>
    requires std::is_enum_v<E> ComponentTypeBuilder& Field(std::string name, E Owner::*member,
                                                           EnumNames<E> names) {
        static_assert(std::is_base_of_v<Owner, T>);
        return Field(std::move(name),
                     [member, names = std::move(names)](T& component, const nlohmann::json& value,
                                                        FieldContext&) {
                         ReadEnum(value, component.*member, names);
                     });
    }

    // A field with its own reader (a setter, a value checked against others).
    ComponentTypeBuilder& Field(
        std::string name, std::function<void(T&, const nlohmann::json&, FieldContext&)> read) {
        type->fields.push_back(
            {std::move(name),
             [read = std::move(read)](Component& component, const nlohmann::json& value,
                                      FieldContext& context) {
                 read(static_cast<T&>(component), value, context);
             }});
        return *this;
    }

    // A method without arguments, or with one argument of any field kind.
    template <class Owner>
    ComponentTypeBuilder& Method(std::string name, void (Owner::*method)()) {
        static_assert(std::is_base_of_v<Owner, T>);
        type->methods.push_back(
            {std::move(name), [method](const nlohmann::json* argument, FieldContext&) {
                 if (argument) throw FieldError("the method takes no argument");
                 return std::function<void(Component&)>(
                     [method](Component& target) { (static_cast<T&>(target).*method)(); });
             }});
        return *this;
    }
    template <class Owner, class Argument>
    ComponentTypeBuilder& Method(std::string name, void (Owner::*method)(Argument)) {
        static_assert(std::is_base_of_v<Owner, T>);
        using Value = std::remove_cvref_t<Argument>;
        type->methods.push_back(
            {std::move(name), [method](const nlohmann::json* argument, FieldContext& context) {
                 if (!argument) throw FieldError("the method needs an argument");
                 Value value{};
                 try {
                     FieldKind<Value>::Read(*argument, value, context);
                 } catch (const FieldError& error) {
                     throw FieldError(std::string("argument: ") + error.what());
                 }
                 return std::function<void(Component&)>([method, value](Component& target) {
                     (static_cast<T&>(target).*method)(value);
                 });
             }});
        return *this;
    }

private:
    ComponentType* type;
};

// The component types that scene files may name. The game and the engine's other modules add
// their types here before the first scene loads.
class ComponentRegistry {
public:
    ComponentRegistry();
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;
    ~ComponentRegistry();

    // Registers T (default-constructible) under a name; a name or type registered twice is
    // refused (std::logic_error).
    template <class T>
    ComponentTypeBuilder<T> Add(std::string name) {
        static_assert(std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>);
        return ComponentTypeBuilder<T>(Insert(std::make_unique<ComponentType>(
            std::move(name), std::type_index(typeid(T)), [] { return std::make_unique<T>(); },
            StepCallbacks::Of<T>())));
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;

private:
    ComponentType& Insert(std::unique_ptr<ComponentType> type);

    std::vector<std::unique_ptr<ComponentType>> types;
    std::map<std::string, const ComponentType*, std::less<>> byName;
    std::map<std::type_index, const ComponentType*> byType;
};

// A bound method call, written {"object": NAME, "method": NAME, "argument": VALUE}, with an
// optional "component": TYPE when several components of the object register the method.
template <>
struct FieldKind<MethodCall> {
    static void Read(const nlohmann::json& value, MethodCall& out, FieldContext& context);
};

}  // namespace Engine

#include "engine/core/Component.h"
