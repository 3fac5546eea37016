#pragma once

#include "leaderboard/records/RecordTypes.h"

#include <memory>
#include <string>

namespace Engine {
class AudioDevice;
class Runtime;
}  // namespace Engine

namespace Orbvale {

// Makes a runtime ready for the game's scenes: physics, widgets, sound on `device`, and every
// component type the game's scene files name. The window and the headless driver both use it,
// so a scene behaves the same in both.
void InstallGame(Engine::Runtime& runtime, std::shared_ptr<Engine::AudioDevice> device);

// A level opened directly rather than through the start scene plays at once: the advert
// schedule counts from now, as if an advert had just been shown.
void StartAdvertScheduleNow();

// The menus' choices as a top list's Watch makes them: the level `scene` fetches the listed run
// `gameSessionId` from the leaderboard and replays it.
void WatchListedRun(const std::string& scene, Com::Quarnel::Tallyo::Guid gameSessionId);

}  // namespace Orbvale
