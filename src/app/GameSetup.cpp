/*
 * Registers the engine's modules and the game's component types with a runtime, and presets
 * choices that are otherwise made in the menus. InstallGame belongs before the first scene load,
 * because a scene file can only name component types that are registered by then. The other two
 * functions touch no runtime: they write process-wide state, which outlasts any single scene.
 */
#include "app/GameSetup.h"

#include "audio/AudioComponents.h"
#include "ball/BallComponents.h"
#include "camera/CameraComponents.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/InstallUi.h"
#include "session/SessionComponents.h"
#include "run/SharedGameData.h"
#include "track/TrackComponents.h"
#include "ui/AdController.h"
#include "ui/HudComponents.h"
#include "ui/LoadLocalizationText.h"
#include "ui/MenuComponents.h"
#include "ui/online/OnlineComponents.h"

namespace Orbvale {

void InstallGame(Engine::Runtime& runtime, std::shared_ptr<Engine::AudioDevice> device) {
    Engine::RegisterPhysics(runtime);
    Engine::RegisterRenderComponents(runtime.GetRegistry());
    Engine::InstallUi(runtime);
    Engine::InstallAudio(runtime, std::move(device));
    Engine::ComponentRegistry& registry = runtime.GetRegistry();
    RegisterAudioComponents(registry);
    RegisterSessionComponents(registry);
    RegisterBallComponents(registry);
    RegisterCameraComponents(registry);
    RegisterTrackComponents(registry);
    RegisterHudComponents(registry);
    LoadLocalizationText::Register(registry);
    RegisterMenuComponents(registry);
    RegisterOnlineComponents(registry);
}

void StartAdvertScheduleNow() {
    AdController::LastAdShown = AdController::Clock::now();
}

// Changes only the shared choices and loads nothing itself. The scene's name doubles as the name
// of the board the run is listed on.
void WatchListedRun(const std::string& scene, Com::Quarnel::Tallyo::Guid gameSessionId) {
    SharedGameData& shared = SharedGameData::Instance();
    shared.Mode = GameMode::ViewOnlineStage;
    shared.ViewGameSessionId = gameSessionId;
    shared.OnlineBoardName = scene;
}

}  // namespace Orbvale
