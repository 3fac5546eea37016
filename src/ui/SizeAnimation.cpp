/*
 * Moves the local scale by a fixed step per update, worked out once in OnStart and added or
 * subtracted depending on the flipped flag.
 */
#include "ui/SizeAnimation.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"

namespace Orbvale {

void SizeAnimation::Register(Engine::ComponentRegistry& registry) {
    auto type = registry.Add<SizeAnimation>("SizeAnimation");
    AddAnimationFields(type).Field("newScale", &SizeAnimation::newScale);
}

void SizeAnimation::OnStart() {
    startScale = GetTransform().GetLocalScale();
    // From scale 1 to newScale 2 over 50 frames, each update adds 0.02.
    scaleChange = (newScale - startScale) / frames;
}

void SizeAnimation::ResetAnimation() {
    AnimationBase::ResetAnimation();
    // Setting the end value outright drops rounding errors the steps have summed up.
    GetTransform().SetLocalScale(flipped ? newScale : startScale);
}

void SizeAnimation::AnimationUpdate() {
    Engine::Transform& placement = GetTransform();
    placement.SetLocalScale(placement.GetLocalScale() + (flipped ? -scaleChange : scaleChange));
}

}  // namespace Orbvale
