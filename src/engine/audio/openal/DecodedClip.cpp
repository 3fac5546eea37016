/*
 * Reads a whole sound file into memory in one call, with libsndfile converting the samples to 16
 * bits.
 */
#include "engine/audio/openal/DecodedClip.h"

#include <sndfile.h>

#include <memory>
#include <stdexcept>

namespace Engine {

DecodedClip DecodeClip(const std::filesystem::path& file) {
    SF_INFO info{};
    // The deleter closes the file on every way out, including the throws below.
    const std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> sound(sf_open(file.c_str(), SFM_READ, &info),
                                                            sf_close);
    if (!sound)
        throw std::runtime_error("cannot decode audio clip \"" + file.string() +
                                 "\": " + sf_strerror(nullptr));
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0 || info.frames < 0)
        throw std::runtime_error("audio clip \"" + file.string() + "\" is neither mono nor stereo");
    DecodedClip clip;
    clip.sampleRate = info.samplerate;
    clip.channels = info.channels;
    // One frame holds a sample per channel, so 1000 stereo frames need 2000 samples.
    clip.samples.resize(static_cast<std::size_t>(info.frames) * info.channels);
    const sf_count_t read = sf_readf_short(sound.get(), clip.samples.data(), info.frames);
    if (read < 0) throw std::runtime_error("cannot decode audio clip \"" + file.string() + "\"");
    // The read may return fewer frames than the header promised; the unfilled tail is cut off.
    clip.samples.resize(static_cast<std::size_t>(read) * info.channels);
    return clip;
}

}  // namespace Engine
