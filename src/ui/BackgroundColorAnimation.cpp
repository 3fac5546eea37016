/*
 * Fades an image between two colours by adding a fixed step per channel in each update, or
 * subtracting it while flipped.
 */
#include "ui/BackgroundColorAnimation.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Image.h"

namespace Orbvale {

void BackgroundColorAnimation::Register(Engine::ComponentRegistry& registry) {
    auto type = registry.Add<BackgroundColorAnimation>("BackgroundColorAnimation");
    AddAnimationFields(type)
        .Field("startColor", &BackgroundColorAnimation::startColor)
        .Field("endColor", &BackgroundColorAnimation::endColor)
        .Field("image", &BackgroundColorAnimation::image);
}

void BackgroundColorAnimation::OnStart() {
    // Red going from 0.2 to 0.8 over 60 frames changes by 0.01 per update.
    rChange = (endColor.r - startColor.r) / frames;
    gChange = (endColor.g - startColor.g) / frames;
    bChange = (endColor.b - startColor.b) / frames;
    if (image) image->color = startColor;
}

void BackgroundColorAnimation::AnimationUpdate() {
    if (!image) return;
    const float sign = flipped ? -1.0f : 1.0f;
    // Builds on the image's present colour, so another writer would shift the whole swing.
    Engine::Color color = image->color;
    color.r += sign * rChange;
    color.g += sign * gChange;
    color.b += sign * bChange;
    color.a = 1.0f;
    image->color = color;
}

void BackgroundColorAnimation::OnAnimateOff() {
    // Drops a half-way colour and restores startColor's own alpha.
    if (image) image->color = startColor;
}

}  // namespace Orbvale
