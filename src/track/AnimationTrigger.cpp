#include "track/AnimationTrigger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "session/SessionManager.h"
#include "session/SharedGameData.h"
#include "track/AnimationBase.h"
#include "ui/UIController.h"

namespace Orbvale {

void AnimationTrigger::Register(Engine::ComponentRegistry& registry) {
    auto type = registry.Add<AnimationTrigger>("AnimationTrigger");
    AddTriggerFields(type);
}

void AnimationTrigger::Awake() {
    if (animatedObject) anims = animatedObject->GetComponents<AnimationBase>();
    session = GetScene().FindObjectOfType<SessionManager>();
}

void AnimationTrigger::ResetAnimations() {
    for (AnimationBase* animation : anims) animation->ResetAnimation();
}

void AnimationTrigger::StartAnimations() {
    if (disableOnView && SharedGameData::Instance().InViewMode()) return;
    if (!gameMessage.empty())
        if (UIController* ui = session ? session->GetUI() : nullptr) ui->SetMessage(gameMessage);
    for (AnimationBase* animation : anims) animation->AnimateOn();
}

void AnimationTrigger::EndAnimations() {
    if (!gameMessage.empty())
        if (UIController* ui = session ? session->GetUI() : nullptr) ui->ClearMessage();
    for (AnimationBase* animation : anims) animation->AnimateOff();
}

void AnimationTrigger::PauseAnimations() {
    for (AnimationBase* animation : anims) animation->AnimatePause();
}

}  // namespace Orbvale
