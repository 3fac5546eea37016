#pragma once

#include "Signal.h"

#include <filesystem>

namespace SoundGen {

// Writes the signal as mono OGG Vorbis at SampleRate; std::runtime_error naming the file when
// it cannot be written.
void WriteVorbis(const std::filesystem::path& file, const Signal& signal);

}  // namespace SoundGen
