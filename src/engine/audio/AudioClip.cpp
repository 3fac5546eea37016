/*
 * Builds a clip description from a sound file's header; no samples are decoded here.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <stdexcept>
#include <utility>

namespace Engine {

std::shared_ptr<const AudioClip> AudioClip::Load(const std::filesystem::path& file) {
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
    if (!sound)
        throw std::runtime_error("cannot read audio clip \"" + file.string() +
                                 "\": " + sf_strerror(nullptr));
    // Closed before the format check, so the throw below leaks no handle.
    sf_close(sound);
    // GetLength divides by the sample rate, so zero must not get through.
    if (info.samplerate <= 0 || info.channels <= 0)
        throw std::runtime_error("audio clip \"" + file.string() + "\" has no sample format");
    // The stem drops only the last extension: "Level1.wav" is named "Level1".
    return std::make_shared<const AudioClip>(file.stem().string(), file, info.frames,
                                             info.samplerate, info.channels);
}

AudioClip::AudioClip(std::string name, std::filesystem::path file, std::int64_t frameCount,
                     int sampleRate, int channels)
    : name(std::move(name)),
      file(std::move(file)),
      frameCount(frameCount),
      sampleRate(sampleRate),
      channels(channels) {}

}  // namespace Engine
