#pragma once

#include <memory>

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

}  // namespace Orbvale
