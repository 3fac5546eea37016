/*
 * Synthesises each effect from plucks, pads, sines and filtered noise, then brings it to a fixed
 * peak. One-shots are mixed into a clip of set length and leave through FinishedOneShot. Loops use
 * looped filtering and mixing and whole numbers of cycles, and go straight to Finished, because
 * treating their edges would be heard at every repeat.
 */
#include "Effects.h"

#include "Instruments.h"
#include "Noise.h"

#include <cmath>

namespace SoundGen {
namespace {

constexpr float OneShotPeak = 0.9f;
constexpr float LoopPeak = 0.8f;

Signal Finished(Signal clip, float peak) {
    Normalize(clip, peak);
    return clip;
}

// The edges are treated before the level is set, so the peak is measured on the clip as it will be
// heard.
Signal FinishedOneShot(Signal clip) {
    DeclickEdges(clip, 0.002);
    return Finished(std::move(clip), OneShotPeak);
}

// A sine whose frequency wobbles by `depthHertz` around `hertz`, `wobbles` times over the
// clip. Both the carrier and the wobble complete whole cycles, so the clip loops seamlessly.
Signal LoopedWobble(std::size_t samples, double hertz, double depthHertz, int wobbles) {
    const double seconds = static_cast<double>(samples) / SampleRate;
    // Rounds to whole cycles per clip: 55.3 Hz over 2 seconds is 110.6 cycles, which becomes 111,
    // or 55.5 Hz. The clip must not be empty, and wobbles must not be zero because it divides the
    // depth below.
    const double carrier = std::round(hertz * seconds) / seconds;
    const double wobble = wobbles / seconds;
    Signal tone(samples);
    for (std::size_t i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        // The wobble is added to the phase, not the frequency. Dividing the depth by the wobble
        // rate makes the resulting frequency swing exactly depthHertz to either side of the
        // carrier.
        tone[i] = static_cast<float>(
            std::sin(2 * Pi * carrier * t + depthHertz / wobble * std::sin(2 * Pi * wobble * t)));
    }
    return tone;
}

}  // namespace

Signal CountBeep() {
    Signal clip(SamplesFor(0.35));
    MixCut(clip, Pluck(MidiToHertz(81), 0.25), 0);
    return FinishedOneShot(std::move(clip));
}

// Note 81 is 880 Hz; 88 and 93 add its fifth and octave, and a quieter pad thickens the root.
Signal GoBeep() {
    Signal clip(SamplesFor(0.9));
    for (int note : {81, 88, 93}) MixCut(clip, Pluck(MidiToHertz(note), 0.6), 0);
    MixCut(clip, Pad(MidiToHertz(81), 0.4), 0, 0.5f);
    return FinishedOneShot(std::move(clip));
}

Signal GoalTimer() {
    constexpr int TicksPerSecond = 4;
    constexpr int Seconds = 3;
    Signal clip(SamplesFor(Seconds));
    for (int tick = 0; tick < TicksPerSecond * Seconds; ++tick) {
        // Integer division gives the current second, which raises the pitch by 2 semitones; odd
        // ticks sit 5 lower. Tick 5 is 84 + 2 - 5 = 81.
        const int note = 84 + 2 * (tick / TicksPerSecond) + (tick % 2 == 0 ? 0 : -5);
        MixCut(clip, Pluck(MidiToHertz(note), 0.03), SamplesFor(tick / double(TicksPerSecond)));
    }
    return FinishedOneShot(std::move(clip));
}

Signal Winner() {
    Signal clip(SamplesFor(2.4));
    const int arpeggio[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        MixCut(clip, Pluck(MidiToHertz(arpeggio[i]), 0.12), SamplesFor(0.11 * i));
    // The chord enters at 0.44 seconds, one 0.11-second step after the last arpeggio note. Pads
    // last 1.1 seconds plus a 0.6-second release, ending at 2.14, within the clip.
    for (int note : arpeggio) MixCut(clip, Pad(MidiToHertz(note), 1.1), SamplesFor(0.44), 0.8f);
    MixCut(clip, Pluck(MidiToHertz(96), 0.4), SamplesFor(0.44), 0.5f);
    return FinishedOneShot(std::move(clip));
}

Signal Rolling() {
    const std::size_t samples = SamplesFor(2.0);
    Noise noise(101);
    Signal rumble = noise.Make(samples);
    // Running the same low-pass twice doubles the steepness of its cutoff.
    Biquad::LowPass(220.0, 0.8).ProcessLooped(rumble);
    Biquad::LowPass(220.0, 0.8).ProcessLooped(rumble);
    // A slow swell, whole cycles per loop, so that the roll does not sound like static.
    for (std::size_t i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        // Three cycles over 2.0 seconds, with the gain moving between 0.75 and 1.25. The divisor
        // must match the clip length above, or the swell would jump at the seam.
        rumble[i] *= static_cast<float>(1.0 + 0.25 * std::sin(2 * Pi * 3.0 * t / 2.0));
    }
    const Signal hum = LoopedWobble(samples, 55.0, 4.0, 4);
    MixLooped(rumble, hum, 0, 0.02f);
    return Finished(std::move(rumble), LoopPeak);
}

Signal Hit() {
    Signal clip(SamplesFor(0.45));
    double phase = 0.0;
    Noise noise(202);
    Signal click = noise.Make(SamplesFor(0.05));
    Biquad::LowPass(2500.0, 0.7).ProcessOnce(click);
    for (std::size_t i = 0; i < clip.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        // The pitch falls from 170 towards 50 Hz, so the phase is accumulated sample by sample;
        // multiplying the current frequency by t would give a different sweep.
        phase += 2 * Pi * (50.0 + 120.0 * std::exp(-t / 0.05)) / SampleRate;
        clip[i] = static_cast<float>(std::sin(phase) * std::exp(-t / 0.09));
    }
    for (std::size_t i = 0; i < click.size(); ++i)
        click[i] *= static_cast<float>(std::exp(-static_cast<double>(i) / SampleRate / 0.01));
    MixCut(clip, click, 0, 0.6f);
    return FinishedOneShot(std::move(clip));
}

Signal Braking() {
    const std::size_t samples = SamplesFor(1.5);
    Noise noise(303);
    Signal hiss = noise.Make(samples);
    Biquad::BandPass(3200.0, 2.5).ProcessLooped(hiss);
    // Brings the hiss to a known level first, so that the squeal's gain of 0.35 is relative to a
    // peak of 1.
    Normalize(hiss, 1.0f);
    const Signal squeal = LoopedWobble(samples, 2400.0, 35.0, 6);
    MixLooped(hiss, squeal, 0, 0.35f);
    return Finished(std::move(hiss), LoopPeak);
}

}  // namespace SoundGen
