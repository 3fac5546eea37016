#include "engine/render/MeshRenderer.h"

namespace Engine {

MeshView MeshRenderer::GetMeshView() const {
    return {};
}

}  // namespace Engine
