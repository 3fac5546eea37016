/*
 * Passes the one registry on to the UI controller and to the text color, background color and size
 * animations, each of which registers itself.
 */
#include "ui/HudComponents.h"

#include "ui/BackgroundColorAnimation.h"
#include "ui/SizeAnimation.h"
#include "ui/TextColorAnimation.h"
#include "ui/UIController.h"

namespace Orbvale {

void RegisterHudComponents(Engine::ComponentRegistry& registry) {
    UIController::Register(registry);
    TextColorAnimation::Register(registry);
    BackgroundColorAnimation::Register(registry);
    SizeAnimation::Register(registry);
}

}  // namespace Orbvale
