/*
 * Mixes, levels and fades clips in place. The mixing functions add to what the target holds and do
 * not resize it, so the caller gives it its full length first.
 */
#include "Signal.h"

#include <algorithm>
#include <cmath>

namespace SoundGen {

std::size_t SamplesFor(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * SampleRate));
}

void MixLooped(Signal& target, const Signal& part, std::size_t offset, float gain) {
    // The modulo below would divide by zero.
    if (target.empty()) return;
    for (std::size_t i = 0; i < part.size(); ++i)
        target[(offset + i) % target.size()] += gain * part[i];
}

void MixCut(Signal& target, const Signal& part, std::size_t offset, float gain) {
    for (std::size_t i = 0; i < part.size() && offset + i < target.size(); ++i)
        target[offset + i] += gain * part[i];
}

void Normalize(Signal& signal, float peak) {
    float largest = 0.0f;
    for (float sample : signal) largest = std::max(largest, std::abs(sample));
    // Silence stays silence instead of being divided by zero.
    if (largest == 0.0f) return;
    for (float& sample : signal) sample *= peak / largest;
}

void DeclickEdges(Signal& signal, double seconds) {
    // Capping at half the clip keeps the two fades from overlapping. With a length of 4 the
    // factors are 0, 0.25, 0.5 and 0.75.
    const std::size_t length = std::min(SamplesFor(seconds), signal.size() / 2);
    for (std::size_t i = 0; i < length; ++i) {
        const float ramp = static_cast<float>(i) / static_cast<float>(length);
        signal[i] *= ramp;
        signal[signal.size() - 1 - i] *= ramp;
    }
}

}  // namespace SoundGen
