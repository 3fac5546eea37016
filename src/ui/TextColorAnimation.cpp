/*
 * Shifts a label's colour by a fixed step per channel and update. OnStart derives the steps from
 * the two colours, AnimationUpdate adds or subtracts them, and ResetAnimation puts the label
 * exactly on one end.
 */
#include "ui/TextColorAnimation.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"

namespace Orbvale {

void TextColorAnimation::Register(Engine::ComponentRegistry& registry) {
    auto type = registry.Add<TextColorAnimation>("TextColorAnimation");
    AddAnimationFields(type)
        .Field("startColor", &TextColorAnimation::startColor)
        .Field("endColor", &TextColorAnimation::endColor)
        .Field("text", &TextColorAnimation::text)
        .Field("hideText", &TextColorAnimation::hideText)
        .Field("usealpha", &TextColorAnimation::usealpha);
}

void TextColorAnimation::OnStart() {
    // Red going from 0.2 to 0.7 over 50 frames changes by 0.01 per update.
    rChange = (endColor.r - startColor.r) / frames;
    gChange = (endColor.g - startColor.g) / frames;
    bChange = (endColor.b - startColor.b) / frames;
    aChange = (endColor.a - startColor.a) / frames;
}

void TextColorAnimation::ResetAnimation() {
    AnimationBase::ResetAnimation();
    if (text) text->color = flipped ? endColor : startColor;
}

void TextColorAnimation::AnimationUpdate() {
    if (!text) return;
    const float sign = flipped ? -1.0f : 1.0f;
    Engine::Color color = text->color;
    color.r += sign * rChange;
    color.g += sign * gChange;
    color.b += sign * bChange;
    // Without usealpha the steps leave alpha as it is, though ResetAnimation still sets it along
    // with the other channels.
    if (usealpha) color.a += sign * aChange;
    text->color = color;
}

void TextColorAnimation::OnAnimateOn() {
    if (hideText && text) text->GetGameObject().SetActive(true);
}

void TextColorAnimation::OnAnimateOff() {
    if (hideText && text) text->GetGameObject().SetActive(false);
}

}  // namespace Orbvale
