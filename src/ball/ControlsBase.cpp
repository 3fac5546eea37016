/*
 * Caches the scene's input and run for the derived schemes, which test both pointers for null
 * before using them.
 */
#include "ball/ControlsBase.h"

#include "ball/LocalPlayerInput.h"
#include "engine/core/Scene.h"
#include "run/GameRun.h"

namespace Orbvale {

void ControlsBase::Awake() {
    input = GetScene().FindObjectOfType<LocalPlayerInput>(true);
    run = GetScene().FindObjectOfType<GameRun>(true);
}

bool ControlsBase::IsGameOn() const {
    return GameRun::State == GameState::GameOn;
}

}  // namespace Orbvale
