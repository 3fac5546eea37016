/*
 * Keeps a filter's mesh in step with its description and registers the JSON field that sets both.
 */
#include "engine/core/MeshFilter.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/MeshGenerator.h"

#include <typeindex>

namespace Engine {

void MeshFilter::SetDescription(MeshDescription value) {
    // Built before anything is assigned: when GenerateMesh throws, the filter keeps its old mesh
    // and description.
    mesh = std::make_shared<const Mesh>(GenerateMesh(value));
    description = std::move(value);
}

void RegisterMeshFilter(ComponentRegistry& registry) {
    if (registry.Find(std::type_index(typeid(MeshFilter)))) return;
    registry.Add<MeshFilter>("MeshFilter")
        .Field("mesh", [](MeshFilter& filter, const nlohmann::json& value, FieldContext& context) {
            MeshDescription description;
            FieldKind<MeshDescription>::Read(value, description, context);
            filter.SetDescription(std::move(description));
        });
}

}  // namespace Engine
