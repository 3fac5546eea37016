/*
 * Ties sound to a runtime. InstallAudio registers the source component and adds the service, which
 * sources then find through Of to get their clips and voices. The service advances its device from
 * the runtime's input phase.
 */
#include "engine/audio/AudioService.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"

#include <stdexcept>
#include <utility>

namespace Engine {

AudioService::AudioService(Runtime& runtime, std::shared_ptr<AudioDevice> device)
    : content(&runtime.GetContent()), device(std::move(device)) {
    // Unscaled time keeps sound moving while game time stands still.
    frameHook = runtime.InputPhase.Subscribe(
        [this, &runtime] { this->device->Advance(runtime.GetTime().GetUnscaledDeltaTime()); });
}

AudioService& AudioService::Of(Runtime& runtime) {
    if (auto* service = runtime.FindService<AudioService>()) return *service;
    throw std::logic_error("no audio device: InstallAudio has not run");
}

std::shared_ptr<const AudioClip> AudioService::LoadClip(std::string_view path) {
    if (const auto known = clips.find(path); known != clips.end()) return known->second;
    // A failed load throws before the insertion, so a later call tries the file again.
    auto clip = AudioClip::Load(content->Resolve("audio/" + std::string(path)));
    clips.emplace(std::string(path), clip);
    return clip;
}

AudioService& InstallAudio(Runtime& runtime, std::shared_ptr<AudioDevice> device) {
    if (runtime.FindService<AudioService>())
        throw std::logic_error("InstallAudio has already run for this runtime");
    AudioSource::Register(runtime.GetRegistry());
    return runtime.AddService(std::make_shared<AudioService>(runtime, std::move(device)));
}

}  // namespace Engine
