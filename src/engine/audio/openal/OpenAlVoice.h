#pragma once

#include "engine/audio/AudioDevice.h"

#include <AL/al.h>

#include <memory>

namespace Engine {

class OpenAlDevice;

// One OpenAL source. OpenAL forgets the position of a stopped source, so the position set
// while stopped is kept here and applied when playback starts.
class OpenAlVoice : public AudioVoice {
public:
    explicit OpenAlVoice(std::shared_ptr<OpenAlDevice> device);
    OpenAlVoice(const OpenAlVoice&) = delete;
    OpenAlVoice& operator=(const OpenAlVoice&) = delete;
    ~OpenAlVoice() override;

    void SetClip(std::shared_ptr<const AudioClip> clip) override;
    void SetVolume(float volume) override;
    void SetPitch(float pitch) override;
    void SetLoop(bool loop) override;

    void Play() override;
    void Pause() override;
    void Resume() override;
    void Stop() override;

    bool IsPlaying() const override;
    double GetTime() const override;
    void SetTime(double seconds) override;

private:
    ALint State() const;

    std::shared_ptr<OpenAlDevice> device;
    std::shared_ptr<const AudioClip> clip;
    ALuint source = 0;
    bool hasBuffer = false;
    double stoppedPosition = 0.0;
};

}  // namespace Engine
