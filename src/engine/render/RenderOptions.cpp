/*
 * Turns a graphics quality and the kind of renderer into pass settings, starting from the struct's
 * defaults and changing only what differs.
 */
#include "engine/render/RenderOptions.h"

namespace Engine {

RenderOptions RenderOptions::For(GraphicsQuality quality, bool softwareRenderer) {
    RenderOptions options;
    switch (quality) {
        case GraphicsQuality::Low:
            options.shadowTaps = 1;
            options.surfaceDetail = false;
            if (softwareRenderer) {
                // A quarter of the pixels, and shadows only as far as they show at that size.
                options.sceneScale = 0.5f;
                options.shadowResolution = 768;
                options.shadowDistance = 45.0f;
            } else {
                options.shadowResolution = 1024;
            }
            break;
        case GraphicsQuality::Medium:
            // In software, 0.75 of each side leaves about 56 percent of the pixels; hardware keeps
            // full size.
            options.shadowTaps = 1;
            if (softwareRenderer)
                options.sceneScale = 0.75f;
            else
                options.samples = 2;
            break;
        // Any quality not named above lands here and keeps the default shadows and surface detail.
        default:
            if (!softwareRenderer) options.samples = 4;
            break;
    }
    return options;
}

}  // namespace Engine
