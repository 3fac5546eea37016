#include "ball/ControlsBase.h"

#include "ball/LocalPlayerInput.h"
#include "engine/core/Scene.h"
#include "session/SessionManager.h"

namespace Orbvale {

void ControlsBase::Awake() {
    input = GetScene().FindObjectOfType<LocalPlayerInput>(true);
    sessionManager = GetScene().FindObjectOfType<SessionManager>(true);
}

bool ControlsBase::IsGameOn() const {
    return SessionManager::State == GameState::GameOn;
}

}  // namespace Orbvale
