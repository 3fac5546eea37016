#pragma once

#include "audio/AudioControl.h"
#include "engine/core/Component.h"

#include <map>
#include <string>

namespace Engine {
class ComponentRegistry;
}

namespace Orbvale {

// Chooses and plays a scene's background track from the AudioControls on its own object, one per
// track, each known by its clip's name. Through CurrentMusicTrack a track asked for again in the
// next scene (a restarted level) goes on where it was remembered instead of starting over.
// Scene files write
//     {"name": "Music", "components": [{"type": "MusicPlayer"},
//         {"type": "AudioControl", "sound": "MusicLevel1", "audioType": "Music"}, ...]}
// Every operation but PlayTrack does nothing while no track is selected.
class MusicPlayer : public Engine::Component {
public:
    static constexpr float FadeTimeSeconds = 3.0f;

    static void Register(Engine::ComponentRegistry& registry);

    // Selects `track` and starts it: from the remembered position when it is the track that
    // played last, else from `timeCode`; with a fade-in unless CurrentMusicTrack::SkipFade.
    // An empty name plays nothing; a name the scene has no control for, or a time outside the
    // clip, is logged as the scene's error.
    void PlayTrack(const std::string& track, float timeCode);
    // Starts the remembered track, else the track of the active scene's catalogue level.
    void PlayTrack();
    // Remembers the selected track's position for the next PlayTrack.
    void SaveCurrentTime(bool skipFade);
    void FadeIn();
    // Fades out and pauses; remembers the position where the fade began.
    void FadeOut();
    void StopTrack();
    // Applies the current music volume to the selected track.
    void SetVolume();

    AudioControl* GetCurrentTrack() const { return currentTrack; }

    // Two controls with the same clip are refused here (logged, and the player has no tracks).
    void Awake() override;

private:
    AudioControl* Select(const std::string& track, float timeCode);

    std::map<std::string, AudioControl*, std::less<>> trackLookup;
    AudioControl* currentTrack = nullptr;
};

}  // namespace Orbvale
