#pragma once

#include "engine/platform/display/GraphicsQuality.h"

namespace Engine {

// What the renderer's passes spend on a frame at one graphics quality. A software rasterizer
// pays for every pixel it shades, so there the scene is drawn smaller and scaled up to the
// window (the widgets are drawn at the window's own size afterwards, so text stays sharp), and
// multisampling, which multiplies the pixels shaded at edges, is left to graphics hardware.
struct RenderOptions {
    // Of the window's width and height, the size the 3D scene is drawn at; below 1 only
    // without multisampling.
    float sceneScale = 1.0f;
    // Multisampling of the scene; 0 for none.
    int samples = 0;
    // Sides of the square shadow map, in texels.
    int shadowResolution = 2048;
    // How far in front of the camera shadows reach, in world units.
    float shadowDistance = 70.0f;
    // Depth comparisons per shaded pixel in shadow (1 or 4); each is filtered over 2 × 2 texels.
    int shadowTaps = 4;
    // Surface textures (all but markings, which a material keeps at every quality) and
    // see-through walls. On a software renderer a texture sample is much of what a lit pixel
    // costs, and glass over a tube shades the whole screen a second time from inside; without
    // them a surface takes its texture's mean colour, so the palette stays.
    bool surfaceDetail = true;

    // The options of a resolved quality (not Auto) on this kind of renderer.
    static RenderOptions For(GraphicsQuality quality, bool softwareRenderer);
};

}  // namespace Engine
