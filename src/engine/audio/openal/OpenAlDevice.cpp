/*
 * Owns an OpenAL device, its context and one sample buffer per clip. Both factories end with the
 * context current; voices then ask BufferFor for the buffer to attach. Each voice shares ownership
 * of the device, so the context outlives the sources made in it. The buffer map refers to clips
 * weakly and is swept on each BufferFor call.
 */
#include "engine/audio/openal/OpenAlDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/openal/DecodedClip.h"
#include "engine/audio/openal/OpenAlVoice.h"

#include <AL/alext.h>
#include <spdlog/spdlog.h>

#include <stdexcept>

namespace Engine {

namespace {

// Extension functions are looked up by name at run time, so callers check for the extension before
// using the result.
LPALCLOOPBACKOPENDEVICESOFT LoopbackOpen() {
    return reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
}

}  // namespace

std::shared_ptr<OpenAlDevice> OpenAlDevice::OpenDefault() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) throw std::runtime_error("no sound output device can be opened");
    // The constructor is private, so make_shared cannot be used.
    return std::shared_ptr<OpenAlDevice>(new OpenAlDevice(device, false));
}

std::shared_ptr<OpenAlDevice> OpenAlDevice::OpenLoopback(int sampleRate) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        throw std::runtime_error("OpenAL has no loopback devices");
    ALCdevice* device = LoopbackOpen()(nullptr);
    if (!device) throw std::runtime_error("cannot open an OpenAL loopback device");
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 0};
    // Wrapped before the context exists, so that if creating it fails the destructor still closes
    // the device.
    auto opened = std::shared_ptr<OpenAlDevice>(new OpenAlDevice(device, true));
    opened->context = alcCreateContext(device, attributes);
    if (!opened->context) throw std::runtime_error("cannot start OpenAL on the loopback device");
    opened->MakeCurrent();
    return opened;
}

OpenAlDevice::OpenAlDevice(ALCdevice* device, bool loopback) : device(device), loopback(loopback) {
    // A loopback context needs format attributes, so OpenLoopback creates it instead.
    if (loopback) return;
    context = alcCreateContext(device, nullptr);
    if (!context) {
        // The destructor does not run when a constructor throws, so the device is closed here.
        alcCloseDevice(device);
        this->device = nullptr;
        throw std::runtime_error("cannot start OpenAL on the sound device");
    }
    MakeCurrent();
}

OpenAlDevice::~OpenAlDevice() {
    if (context) {
        // Order matters: buffers are deleted while the context is current, the context is released
        // before it is destroyed, and the device closes last.
        MakeCurrent();
        for (const auto& [clip, buffer] : buffers) alDeleteBuffers(1, &buffer.name);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
}

void OpenAlDevice::MakeCurrent() const {
    // OpenAL calls act on the current context, so this comes before work on sources or buffers;
    // the switch is skipped when it is already current.
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
}

std::shared_ptr<AudioVoice> OpenAlDevice::CreateVoice() {
    MakeCurrent();
    return std::make_shared<OpenAlVoice>(shared_from_this());
}

void OpenAlDevice::RenderSamples(float* out, int frames) {
    if (!loopback) throw std::logic_error("only a loopback device renders into memory");
    static const auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device, "alcRenderSamplesSOFT"));
    render(device, out, frames);
}

ALuint OpenAlDevice::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    MakeCurrent();
    // Buffers of clips nobody holds any more are freed before a new one is made.
    for (auto it = buffers.begin(); it != buffers.end();) {
        // The map is keyed by address, and a new clip may be allocated where a dead one was.
        // Sweeping first keeps it from getting the old clip's samples.
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.name);
            it = buffers.erase(it);
        } else {
            ++it;
        }
    }
    if (const auto found = buffers.find(clip.get()); found != buffers.end())
        return found->second.name;
    // The entry stays even if decoding fails, with name 0, so a bad clip is decoded and logged
    // once for as long as it lives.
    Buffer& buffer = buffers[clip.get()];
    buffer.clip = clip;
    try {
        const DecodedClip decoded = DecodeClip(clip->GetFile());
        alGenBuffers(1, &buffer.name);
        alBufferData(buffer.name, decoded.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
                     decoded.samples.data(),
                     static_cast<ALsizei>(decoded.samples.size() * sizeof(std::int16_t)),
                     decoded.sampleRate);
        if (alGetError() != AL_NO_ERROR) throw std::runtime_error("OpenAL refused its samples");
    } catch (const std::exception& error) {
        spdlog::error("audio clip \"{}\" stays silent: {}", clip->GetName(), error.what());
        // The name is nonzero only if the failure came after the buffer was generated.
        if (buffer.name) alDeleteBuffers(1, &buffer.name);
        buffer.name = 0;
    }
    return buffer.name;
}

}  // namespace Engine
