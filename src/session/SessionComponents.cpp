/*
 * Registers the four session component types in one call, so start-up code needs to know only this
 * function and not their headers.
 */
#include "session/SessionComponents.h"

#include "session/EdgeGameOver.h"
#include "session/FinishLineTrigger.h"
#include "session/GameStartManager.h"
#include "session/SessionManager.h"

namespace Orbvale {

void RegisterSessionComponents(Engine::ComponentRegistry& registry) {
    SessionManager::Register(registry);
    FinishLineTrigger::Register(registry);
    EdgeGameOver::Register(registry);
    GameStartManager::Register(registry);
}

}  // namespace Orbvale
