/*
 * Simulates playback by moving a position through each clip without producing sound. The device
 * hands out voices and keeps only weak references, so a voice lives as long as its owner holds it.
 * Advance then moves the ones that are playing.
 */
#include "engine/audio/NullAudioDevice.h"

#include "engine/audio/AudioClip.h"

#include <cmath>
#include <utility>

namespace Engine {

class NullAudioVoice : public AudioVoice {
public:
    void SetClip(std::shared_ptr<const AudioClip> value) override {
        // Stopping first keeps the rule that a playing voice has a clip, which Advance relies on
        // when it reads the length.
        Stop();
        clip = std::move(value);
    }
    void SetVolume(float) override {}
    void SetPitch(float value) override { pitch = value; }
    void SetLoop(bool value) override { loop = value; }

    void Play() override {
        if (!clip) return;
        // Only a playing voice restarts; a paused or stopped one goes on from its position.
        if (state == State::Playing) position = 0.0;
        state = State::Playing;
    }
    void Pause() override {
        if (state == State::Playing) state = State::Paused;
    }
    void Resume() override {
        if (state == State::Paused) state = State::Playing;
    }
    void Stop() override {
        state = State::Stopped;
        position = 0.0;
    }

    bool IsPlaying() const override { return state == State::Playing; }
    double GetTime() const override { return position; }
    void SetTime(double seconds) override { position = seconds; }

    void Advance(double seconds) {
        if (state != State::Playing) return;
        // At pitch 2, half a real second moves the position by one second.
        position += seconds * pitch;
        const double length = clip->GetLength();
        if (position < length) return;
        // Keeps the overshoot: in a 3 s loop, 3.1 wraps to 0.1. A clip of length 0 stops even when
        // looping, as fmod by 0 gives NaN.
        if (loop && length > 0.0)
            position = std::fmod(position, length);
        else
            Stop();
    }

private:
    enum class State { Stopped, Playing, Paused };

    std::shared_ptr<const AudioClip> clip;
    double pitch = 1.0;
    bool loop = false;
    State state = State::Stopped;
    double position = 0.0;
};

std::shared_ptr<AudioVoice> NullAudioDevice::CreateVoice() {
    auto voice = std::make_shared<NullAudioVoice>();
    voices.push_back(voice);
    return voice;
}

void NullAudioDevice::Advance(double realSeconds) {
    std::erase_if(voices, [](const auto& voice) { return voice.expired(); });
    for (const auto& weak : voices)
        if (const auto voice = weak.lock()) voice->Advance(realSeconds);
}

}  // namespace Engine
