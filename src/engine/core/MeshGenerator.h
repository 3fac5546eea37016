#pragma once

#include "engine/core/Mesh.h"
#include "engine/core/MeshDescription.h"

namespace Engine {

// The triangles of generated geometry. Flat faces (box, ramp, cylinder caps) have their own
// vertices; curved surfaces share theirs and carry smooth normals. Throws std::invalid_argument
// with FindMeshProblem's message for a description it cannot build.
Mesh GenerateMesh(const MeshDescription& description);

}  // namespace Engine
