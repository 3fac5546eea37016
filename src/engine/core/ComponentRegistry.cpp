/*
 * Stores the registered component types and looks them up by scene-file name or by C++ type. One
 * list owns the types, while two maps hold plain pointers into it, so both lookups reach the same
 * object.
 */
#include "engine/core/ComponentRegistry.h"

#include <stdexcept>

namespace Engine {

const FieldBinding* ComponentType::FindField(std::string_view fieldName) const {
    for (const FieldBinding& field : fields)
        if (field.name == fieldName) return &field;
    return nullptr;
}

const MethodBinding* ComponentType::FindMethod(std::string_view methodName) const {
    for (const MethodBinding& method : methods)
        if (method.name == methodName) return &method;
    return nullptr;
}

ComponentRegistry::ComponentRegistry() = default;

ComponentRegistry::~ComponentRegistry() = default;

ComponentType& ComponentRegistry::Insert(std::unique_ptr<ComponentType> type) {
    // Both duplicate checks come before any change, so a refused type leaves the registry as it
    // was.
    if (byName.contains(type->GetName()))
        throw std::logic_error("component type \"" + type->GetName() + "\" is registered twice");
    if (byType.contains(type->GetType()))
        throw std::logic_error("component type \"" + type->GetName() +
                               "\" is already registered under another name");
    // Moving the unique_ptr does not move the object, so this reference, the map pointers and the
    // builder made from it stay valid.
    ComponentType& added = *type;
    byName.emplace(added.GetName(), &added);
    byType.emplace(added.GetType(), &added);
    types.push_back(std::move(type));
    return added;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    const auto found = byName.find(name);
    return found == byName.end() ? nullptr : found->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    const auto found = byType.find(type);
    return found == byType.end() ? nullptr : found->second;
}

}  // namespace Engine
