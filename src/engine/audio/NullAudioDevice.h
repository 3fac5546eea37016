#pragma once

#include "engine/audio/AudioDevice.h"

#include <memory>
#include <vector>

namespace Engine {

class NullAudioVoice;

// A device without sound: every voice keeps its position, which advances with the real time
// passed to Advance multiplied by its pitch, so game logic that reads playback positions or
// waits for a sound to end behaves as with a real device.
class NullAudioDevice : public AudioDevice {
public:
    std::shared_ptr<AudioVoice> CreateVoice() override;
    void Advance(double realSeconds) override;

private:
    std::vector<std::weak_ptr<NullAudioVoice>> voices;
};

}  // namespace Engine
