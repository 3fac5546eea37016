#include "engine/render/RenderOptions.h"

namespace Engine {

RenderOptions RenderOptions::For(GraphicsQuality quality, bool softwareRenderer) {
    if (softwareRenderer) {
        switch (quality) {
            case GraphicsQuality::Low:
                return {
                    .sceneScale = 0.5f, .samples = 0, .shadowResolution = 1024, .shadowTaps = 1};
            case GraphicsQuality::Medium:
                return {
                    .sceneScale = 0.75f, .samples = 0, .shadowResolution = 2048, .shadowTaps = 1};
            default:
                return {
                    .sceneScale = 1.0f, .samples = 0, .shadowResolution = 2048, .shadowTaps = 4};
        }
    }
    switch (quality) {
        case GraphicsQuality::Low:
            return {.sceneScale = 1.0f, .samples = 0, .shadowResolution = 1024, .shadowTaps = 1};
        case GraphicsQuality::Medium:
            return {.sceneScale = 1.0f, .samples = 2, .shadowResolution = 2048, .shadowTaps = 1};
        default:
            return {.sceneScale = 1.0f, .samples = 4, .shadowResolution = 2048, .shadowTaps = 4};
    }
}

}  // namespace Engine
