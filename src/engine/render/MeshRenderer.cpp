#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/MeshFilter.h"

namespace Engine {

MeshView MeshRenderer::GetMeshView() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->GetMesh()) return {};
    const std::shared_ptr<const Mesh>& mesh = filter->GetMesh();
    // Tubes and half-pipes are single walls, seen from inside and out.
    const MeshShape shape = filter->GetDescription().shape;
    const bool closed = shape != MeshShape::Tube && shape != MeshShape::HalfPipe;
    return {mesh, mesh->positions, mesh->normals, mesh->uvs, mesh->indices, closed};
}

}  // namespace Engine
