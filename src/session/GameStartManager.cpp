/*
 * Brings the stored settings up to SettingsVersion, sets the frame rate, advert clock and play
 * mode, and only then loads the scene, since the level's session manager reads that mode while it
 * sets itself up.
 */
#include "session/GameStartManager.h"

#include "data/Levels.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Device.h"
#include "engine/platform/display/FrameSettings.h"
#include "engine/store/KeyValueStore.h"
#include "run/SceneNames.h"
#include "run/SharedGameData.h"
#include "ui/AdController.h"

#include <chrono>

namespace Orbvale {

void GameStartManager::Register(Engine::ComponentRegistry& registry) {
    registry.Add<GameStartManager>("GameStartManager");
}

void GameStartManager::SetDefaultSettings(Engine::KeyValueStore& store,
                                          const std::string& deviceId) {
    const std::string key = deviceId + "Settings";
    if (store.GetInt(key) == SettingsVersion) return;
    store.DeleteAll();
    store.Save();
    store.SetInt("MusicEnabled", 1);
    store.SetInt("SoundEnabled", 1);
    store.SetFloat("SoundVolume", 1.0f);
    store.SetFloat("MusicVolume", 1.0f);
    // Written after the wipe, which would remove it too. A stored 2 differs from SettingsVersion
    // 3, so everything is reset once; the next start finds 3 and returns early.
    store.SetInt(key, SettingsVersion);
    store.Save();
}

void GameStartManager::Start() {
    SetDefaultSettings(Engine::KeyValueStore::Instance(), Engine::Device::UniqueIdentifier());
    Engine::FrameSettings::Of(GetRuntime())
        .SetTargetFrameRate(Engine::FrameSettings::PlatformDefault);
    AdController::LastAdShown = AdController::Clock::now() - std::chrono::minutes(1);
    const std::string latest = Levels::Instance().LatestLevel();
    SharedGameData::Instance().Mode = GameMode::SinglePlayer;
    // An empty name means there is no latest level to open, so PlayLevels is loaded instead.
    GetRuntime().LoadScene(latest.empty() ? SceneNames::PlayLevels : latest);
}

}  // namespace Orbvale
