#pragma once

#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <map>
#include <memory>

namespace Engine {

// Sound through OpenAL Soft. Every voice is one source at the listener (no 3D placement:
// the game's sounds are not positional); clips are decoded once and shared by their voices.
// Clips that cannot be decoded are logged and left silent.
class OpenAlDevice : public AudioDevice, public std::enable_shared_from_this<OpenAlDevice> {
public:
    // The system's default output; std::runtime_error when there is none.
    static std::shared_ptr<OpenAlDevice> OpenDefault();
    // A device that plays into memory: RenderSamples pulls the mixed output. Stereo, 32-bit
    // float samples at the given rate. std::runtime_error without the loopback extension.
    static std::shared_ptr<OpenAlDevice> OpenLoopback(int sampleRate);

    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;
    ~OpenAlDevice() override;

    std::shared_ptr<AudioVoice> CreateVoice() override;
    // OpenAL mixes on its own thread; there is nothing to advance.
    void Advance(double) override {}

    // Loopback devices only: mixes frames of interleaved stereo into out (2 × frames floats).
    void RenderSamples(float* out, int frames);

    // The buffer holding a clip's samples, decoded on first use; 0 when it cannot be decoded.
    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip);

private:
    OpenAlDevice(ALCdevice* device, bool loopback);
    void MakeCurrent() const;

    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint name = 0;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    std::map<const AudioClip*, Buffer> buffers;
};

}  // namespace Engine
