/*
 * Passes reset, start, end and pause calls on to the animations found on one object. Awake gathers
 * them and looks up the HUD, so it must run first; without an animated object the list stays empty
 * and the calls reach no animation.
 */
#include "track/AnimationTrigger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "run/GameRun.h"
#include "run/HudSink.h"
#include "run/SharedGameData.h"
#include "track/AnimationBase.h"

namespace Orbvale {

void AnimationTrigger::Register(Engine::ComponentRegistry& registry) {
    auto type = registry.Add<AnimationTrigger>("AnimationTrigger");
    AddTriggerFields(type);
}

void AnimationTrigger::Awake() {
    if (animatedObject) anims = animatedObject->GetComponents<AnimationBase>();
    const Engine::Scene& scene = GetScene();
    hud = scene.FindObjectOfType<GameRun>() ? scene.FindObjectOfType<HudSink>() : nullptr;
}

void AnimationTrigger::ResetAnimations() {
    for (AnimationBase* animation : anims) animation->ResetAnimation();
}

void AnimationTrigger::StartAnimations() {
    // Leaves before both the message and the animations. EndAnimations has no such test, so it
    // still calls AnimateOff on animations that were kept from starting here.
    if (disableOnView && SharedGameData::Instance().InViewMode()) return;
    if (!gameMessage.empty())
        if (hud) hud->SetMessage(gameMessage);
    for (AnimationBase* animation : anims) animation->AnimateOn();
}

void AnimationTrigger::EndAnimations() {
    if (!gameMessage.empty())
        if (hud) hud->ClearMessage();
    for (AnimationBase* animation : anims) animation->AnimateOff();
}

void AnimationTrigger::PauseAnimations() {
    for (AnimationBase* animation : anims) animation->AnimatePause();
}

}  // namespace Orbvale
