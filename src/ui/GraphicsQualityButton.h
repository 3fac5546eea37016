#pragma once

#include "engine/core/Component.h"
#include "engine/platform/display/GraphicsQuality.h"

namespace Engine {
class ComponentRegistry;
class Image;
}  // namespace Engine

namespace Orbvale {

// One of the settings screen's graphics quality buttons: a click chooses its quality, and its
// picture shows the accent colour while that quality is the chosen one. Scene files write
//     {"type": "GraphicsQualityButton", "quality": "Medium"}
// beside the button's Image, with the Button's click bound to "Choose".
class GraphicsQualityButton : public Engine::Component {
public:
    Engine::GraphicsQuality quality = Engine::GraphicsQuality::Auto;

    static void Register(Engine::ComponentRegistry& registry);

    void Choose();

    void Awake() override;
    void Update() override;

private:
    Engine::Image* image = nullptr;
};

}  // namespace Orbvale
