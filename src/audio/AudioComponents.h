#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Orbvale {

// Makes AudioControl and MusicPlayer known to scene files. The engine's audio (InstallAudio)
// must be installed too, for the sources they play.
void RegisterAudioComponents(Engine::ComponentRegistry& registry);

}  // namespace Orbvale
