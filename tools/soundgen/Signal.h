#pragma once

#include <cstddef>
#include <vector>

namespace SoundGen {

// Every clip is mono at this rate: small files, and enough bandwidth for a phone speaker.
constexpr int SampleRate = 22050;
constexpr double Pi = 3.14159265358979323846;

using Signal = std::vector<float>;

std::size_t SamplesFor(double seconds);

// Adds `part` into `target` starting at sample `offset`. Samples past the end of the target
// wrap around to its start, so that a note ringing over a loop's end sounds at its beginning
// and the loop joins without a seam.
void MixLooped(Signal& target, const Signal& part, std::size_t offset, float gain = 1.0f);
// Adds `part` at `offset` and cuts what runs past the end (one-shot clips).
void MixCut(Signal& target, const Signal& part, std::size_t offset, float gain = 1.0f);

// Scales the signal so that its largest sample has magnitude `peak`.
void Normalize(Signal& signal, float peak);

// A short fade at the very start and end of a one-shot clip, against clicks.
void DeclickEdges(Signal& signal, double seconds);

}  // namespace SoundGen
