/*
 * Encodes a finished signal through libsndfile, turning a failed open or an incomplete write into
 * an exception.
 */
#include "SoundFile.h"

#include <sndfile.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace SoundGen {
namespace {

// Vorbis quality 0..1; 0.3 keeps a 30-second track near 150 kB and is clean on a phone speaker.
constexpr double VorbisQuality = 0.3;

}  // namespace

void WriteVorbis(const std::filesystem::path& file, const Signal& signal) {
    SF_INFO info{};
    info.samplerate = SampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    // The unique_ptr closes the file on every way out, including the throw after a short write.
    const std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> sound(sf_open(file.c_str(), SFM_WRITE, &info),
                                                            sf_close);
    if (!sound)
        throw std::runtime_error("cannot write " + file.string() + ": " + sf_strerror(nullptr));
    double quality = VorbisQuality;
    // The quality has to be set before the first samples are written, as the encoder is configured
    // by then.
    sf_command(sound.get(), SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    const auto frames = static_cast<sf_count_t>(signal.size());
    // With one channel a frame is a single sample.
    if (sf_writef_float(sound.get(), signal.data(), frames) != frames)
        throw std::runtime_error("cannot write " + file.string() + ": " + sf_strerror(sound.get()));
}

}  // namespace SoundGen
