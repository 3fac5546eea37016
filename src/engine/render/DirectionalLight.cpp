/*
 * Picks a scene's light by FirstEnabled's rule; null if none qualifies.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/render/FirstEnabled.h"

namespace Engine {

DirectionalLight* DirectionalLight::FindMain(const Scene& scene) {
    return FirstEnabled<DirectionalLight>(scene);
}

}  // namespace Engine
