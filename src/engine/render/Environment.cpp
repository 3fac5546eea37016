/*
 * Picks a scene's sky through FirstEnabled; null if none qualifies.
 */
#include "engine/render/Environment.h"

#include "engine/render/FirstEnabled.h"

namespace Engine {

Environment* Environment::FindMain(const Scene& scene) {
    return FirstEnabled<Environment>(scene);
}

}  // namespace Engine
