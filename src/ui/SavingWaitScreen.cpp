#include "ui/SavingWaitScreen.h"

#include "engine/core/ComponentRegistry.h"
#include "track/AnimationTrigger.h"

namespace Orbvale {

void SavingWaitScreen::Register(Engine::ComponentRegistry& registry) {
    registry.Add<SavingWaitScreen>("SavingWaitScreen").Field("trigger", &SavingWaitScreen::trigger);
}

// In Start rather than when created: the trigger gathers its animations when it is created.
void SavingWaitScreen::Start() {
    if (trigger) trigger->StartAnimations();
}

}  // namespace Orbvale
