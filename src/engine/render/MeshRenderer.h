#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/RenderFrame.h"

namespace Engine {

// Draws the mesh of its object (the generated track piece or shape on the same object) with a
// material, lit by the scene's light, casting and receiving shadows.
class MeshRenderer : public Component {
public:
    Material material;
    bool castShadows = true;
    bool receiveShadows = true;

    // The geometry to draw; no triangles when the object has no mesh.
    MeshView GetMeshView() const;
};

}  // namespace Engine
