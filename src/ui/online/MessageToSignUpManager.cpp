/*
 * Offers the two ways on from the invitation, each of which just loads a scene and keeps no state;
 * Register exposes both by name so that they can be called from the scene.
 */
#include "ui/online/MessageToSignUpManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "run/SceneNames.h"

namespace Orbvale {

void MessageToSignUpManager::Register(Engine::ComponentRegistry& registry) {
    registry.Add<MessageToSignUpManager>("MessageToSignUpManager")
        .Method("OpenNextRace", &MessageToSignUpManager::OpenNextRace)
        .Method("OpenCreatePlayer", &MessageToSignUpManager::OpenCreatePlayer);
}

void MessageToSignUpManager::OpenNextRace() {
    GetRuntime().LoadScene(SceneNames::Start);
}

void MessageToSignUpManager::OpenCreatePlayer() {
    GetRuntime().LoadScene(SceneNames::CreatePlayer);
}

}  // namespace Orbvale
