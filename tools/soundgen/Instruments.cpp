#include "Instruments.h"

#include "Noise.h"

#include <cmath>
#include <cstdint>

namespace SoundGen {
namespace {

// Sum of the harmonics below the Nyquist limit, with amplitude 1/n^falloff; `oddOnly` gives
// the hollow tone of a square wave.
float Harmonics(double phase, double hertz, int count, double falloff, bool oddOnly) {
    double sum = 0.0;
    for (int n = 1; n <= count; n += oddOnly ? 2 : 1) {
        if (n * hertz >= SampleRate / 2.0) break;
        sum += std::sin(n * phase) / std::pow(n, falloff);
    }
    return static_cast<float>(sum);
}

// Linear attack, level held, exponential release once the key is let go.
float HeldEnvelope(double t, double held, double attack, double release) {
    if (t < attack) return static_cast<float>(t / attack);
    if (t < held) return 1.0f;
    return static_cast<float>(std::exp(-(t - held) / (release / 5.0)));
}

float DecayEnvelope(double t, double attack, double decay) {
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-(t - attack) / decay));
}

// High-passed noise struck and let ring for `decay` seconds; a different seed per hat, so that
// two hats struck together do not sum to one louder copy.
Signal Hat(std::uint32_t seed, double seconds, double decay) {
    Noise noise(seed);
    Signal note = noise.Make(SamplesFor(seconds));
    Biquad::HighPass(7000.0, 0.7).ProcessOnce(note);
    for (std::size_t i = 0; i < note.size(); ++i)
        note[i] *= 0.5f * DecayEnvelope(static_cast<double>(i) / SampleRate, 0.001, decay);
    return note;
}

}  // namespace

double MidiToHertz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

Signal Bass(double hertz, double seconds) {
    constexpr double Release = 0.08;
    Signal note(SamplesFor(seconds + Release));
    for (std::size_t i = 0; i < note.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        note[i] = 0.5f * Harmonics(2 * Pi * hertz * t, hertz, 10, 1.0, false) *
                  HeldEnvelope(t, seconds, 0.006, Release);
    }
    Biquad::LowPass(hertz * 4.0, 0.9).ProcessOnce(note);
    return note;
}

Signal Pad(double hertz, double seconds) {
    constexpr double Release = 0.6;
    constexpr double Detune[] = {0.997, 1.0, 1.004};
    Signal note(SamplesFor(seconds + Release));
    for (std::size_t i = 0; i < note.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        float sum = 0.0f;
        for (double ratio : Detune)
            sum += Harmonics(2 * Pi * hertz * ratio * t, hertz * ratio, 6, 1.3, false);
        note[i] = 0.25f * sum * HeldEnvelope(t, seconds, 0.35, Release);
    }
    Biquad::LowPass(2200.0, 0.7).ProcessOnce(note);
    return note;
}

Signal Pluck(double hertz, double seconds) {
    Signal note(SamplesFor(seconds + 0.3));
    for (std::size_t i = 0; i < note.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        note[i] = 0.5f * Harmonics(2 * Pi * hertz * t, hertz, 9, 1.0, true) *
                  DecayEnvelope(t, 0.003, 0.09) * HeldEnvelope(t, seconds, 0.0001, 0.05);
    }
    return note;
}

Signal Bell(double hertz, double seconds) {
    constexpr double Release = 0.2;
    Signal note(SamplesFor(seconds + 2 * Release));
    for (std::size_t i = 0; i < note.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        // A modulator an octave up gives a harmonic tone; its depth dies away faster than the
        // note, so the strike is bright and the ring pure.
        const double depth = 1.5 * std::exp(-t / 0.12);
        const double tone = std::sin(2 * Pi * hertz * t + depth * std::sin(2 * Pi * 2 * hertz * t));
        note[i] = 0.5f * static_cast<float>(tone) * DecayEnvelope(t, 0.002, 0.3) *
                  HeldEnvelope(t, seconds, 0.0001, Release);
    }
    return note;
}

Signal Kick() {
    Signal note(SamplesFor(0.4));
    double phase = 0.0;
    for (std::size_t i = 0; i < note.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const double hertz = 45.0 + 90.0 * std::exp(-t / 0.04);
        phase += 2 * Pi * hertz / SampleRate;
        note[i] = static_cast<float>(std::sin(phase)) * DecayEnvelope(t, 0.002, 0.12);
    }
    return note;
}

Signal Snare() {
    Noise noise(7);
    Signal note = noise.Make(SamplesFor(0.25));
    Biquad::HighPass(1200.0, 0.7).ProcessOnce(note);
    for (std::size_t i = 0; i < note.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const float body = static_cast<float>(std::sin(2 * Pi * 190.0 * t));
        note[i] = (0.6f * note[i] + 0.5f * body * DecayEnvelope(t, 0.001, 0.03)) *
                  DecayEnvelope(t, 0.001, 0.06);
    }
    return note;
}

Signal HiHat() {
    return Hat(11, 0.06, 0.015);
}

Signal OpenHat() {
    return Hat(13, 0.3, 0.07);
}

}  // namespace SoundGen
