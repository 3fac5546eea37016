#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Event.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class Content;
class Runtime;

// The runtime's sound: the device every source plays on and the clips read so far. Installed
// once per runtime, before the first scene that has sources loads.
class AudioService {
public:
    AudioService(Runtime& runtime, std::shared_ptr<AudioDevice> device);

    // The runtime's service; std::logic_error when InstallAudio has not run.
    static AudioService& Of(Runtime& runtime);

    AudioDevice& GetDevice() { return *device; }

    // A clip by its path under content/audio/ ("Music/Level1.wav"), read once and then shared.
    // std::invalid_argument for a path that leaves the folder, std::runtime_error for a file that
    // is missing or not a sound file.
    std::shared_ptr<const AudioClip> LoadClip(std::string_view path);

private:
    const Content* content;
    std::shared_ptr<AudioDevice> device;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
    Subscription frameHook;
};

// Adds the audio source component type and the service with this device to the runtime, and
// advances the device by each frame's real time at the start of the frame.
AudioService& InstallAudio(Runtime& runtime, std::shared_ptr<AudioDevice> device);

}  // namespace Engine
