#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Engine {

// A whole sound file as 16-bit interleaved samples, as OpenAL buffers take them.
struct DecodedClip {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;
};

// Decodes a file libsndfile reads; std::runtime_error naming the file when it cannot. Files
// with more than two channels are refused: OpenAL plays mono and stereo.
DecodedClip DecodeClip(const std::filesystem::path& file);

}  // namespace Engine
