/*
 * Reads the path through the shared definition, which must not be null.
 */
#include "engine/core/Prefab.h"

#include "engine/core/SceneFile.h"

namespace Engine {

const std::string& Prefab::GetPath() const {
    return definition->path;
}

}  // namespace Engine
