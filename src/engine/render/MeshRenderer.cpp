#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/MeshFilter.h"

namespace Engine {

MeshView MeshRenderer::GetMeshView() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->GetMesh()) return {};
    const std::shared_ptr<const Mesh>& mesh = filter->GetMesh();
    return {mesh, mesh->positions, mesh->normals, mesh->uvs, mesh->indices};
}

}  // namespace Engine
