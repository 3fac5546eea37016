#pragma once

#include <memory>

namespace Engine {

class AudioClip;

// One playing slot of a device, owned by an AudioSource. The source checks every value before it
// gets here (volume 0..1, pitch above 0, a position inside the clip), so a device only plays.
// Play starts from the current position when stopped or paused and from the start when already
// playing; Stop rewinds; a voice that reaches its clip's end without looping stops and rewinds.
class AudioVoice {
public:
    virtual ~AudioVoice() = default;

    // Stops the voice and rewinds it; null leaves it silent.
    virtual void SetClip(std::shared_ptr<const AudioClip> clip) = 0;
    virtual void SetVolume(float volume) = 0;
    virtual void SetPitch(float pitch) = 0;
    virtual void SetLoop(bool loop) = 0;

    virtual void Play() = 0;
    virtual void Pause() = 0;
    // Continues a paused voice; nothing otherwise.
    virtual void Resume() = 0;
    virtual void Stop() = 0;

    // Playing and not paused.
    virtual bool IsPlaying() const = 0;
    // Seconds into the clip.
    virtual double GetTime() const = 0;
    virtual void SetTime(double seconds) = 0;
};

// Where sources play. The engine advances the device once per frame by the real time of that
// frame: sound goes on while the game's time scale is 0, as a paused game's menu music does.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual std::shared_ptr<AudioVoice> CreateVoice() = 0;
    virtual void Advance(double realSeconds) = 0;
};

}  // namespace Engine
