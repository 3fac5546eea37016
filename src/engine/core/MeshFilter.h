#pragma once

#include "engine/core/Component.h"
#include "engine/core/Mesh.h"
#include "engine/core/MeshDescription.h"

#include <memory>

namespace Engine {

class ComponentRegistry;

// Generated geometry of its object, for the renderer and for mesh colliders. Scene files give
// the description ("mesh": {"shape": "halfPipe", ...}); the mesh is built when it is set.
class MeshFilter : public Component {
public:
    const MeshDescription& GetDescription() const { return description; }
    // Builds the mesh; std::invalid_argument for a description that FindMeshProblem refuses.
    void SetDescription(MeshDescription value);
    // Empty until a description was set. Shared: colliders keep the mesh they were built from.
    const std::shared_ptr<const Mesh>& GetMesh() const { return mesh; }

private:
    MeshDescription description;
    std::shared_ptr<const Mesh> mesh;
};

// Registers MeshFilter ("MeshFilter", field "mesh") unless it is registered already, so that
// every module that needs it may ask.
void RegisterMeshFilter(ComponentRegistry& registry);

}  // namespace Engine
