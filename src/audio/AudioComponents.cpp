/*
 * Hands the given registry to both audio components, so that each registers itself.
 */
#include "audio/AudioComponents.h"

#include "audio/AudioControl.h"
#include "audio/MusicPlayer.h"

namespace Orbvale {

void RegisterAudioComponents(Engine::ComponentRegistry& registry) {
    AudioControl::Register(registry);
    MusicPlayer::Register(registry);
}

}  // namespace Orbvale
