#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

#include <memory>

namespace Engine {

class ComponentRegistry;

// A sound in the scene: a clip played on the runtime's audio device with its own volume, pitch
// and loop flag. Scene files write
//     "AudioSource": {"clip": "Music/Level1.wav", "volume": 0.8, "loop": true}
// A source stops when it is disabled and falls silent with its object.
class AudioSource : public Component {
public:
    static void Register(ComponentRegistry& registry);

    const std::shared_ptr<const AudioClip>& GetClip() const { return clip; }
    // Changing the clip stops the source.
    void SetClip(std::shared_ptr<const AudioClip> value);
    float GetVolume() const { return volume; }
    // Clamped to 0..1; std::invalid_argument for a value that is not a number.
    void SetVolume(float value);
    float GetPitch() const { return pitch; }
    // Playback speed, 1 normal; std::invalid_argument unless above 0 and finite.
    void SetPitch(float value);
    bool GetLoop() const { return loop; }
    void SetLoop(bool value);
    // Plays when the source becomes enabled (with its scene, for one).
    bool playOnAwake = false;

    // From the current position when stopped or paused, from the start when already playing.
    void Play();
    void Pause();
    // Continues after Pause; nothing otherwise.
    void UnPause();
    // Stops and rewinds.
    void Stop();
    bool IsPlaying() const;

    // Playback position in seconds into the clip.
    float GetTime() const;
    // std::out_of_range unless 0 <= seconds <= the clip's length (0 without a clip).
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Made on first use, so that a source works from any callback, Awake included.
    AudioVoice& Voice();

    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    std::shared_ptr<AudioVoice> voice;
};

}  // namespace Engine
