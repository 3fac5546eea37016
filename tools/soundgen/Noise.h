#pragma once

#include "Signal.h"

#include <cstdint>
#include <random>

namespace SoundGen {

// White noise in -1..1 from a fixed seed. The conversion from integers is our own, so the same
// seed gives the same samples with every standard library.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : engine(seed) {}

    float Next();
    Signal Make(std::size_t samples);

private:
    std::mt19937 engine;
};

// A two-pole filter section (the usual audio biquad forms).
class Biquad {
public:
    static Biquad LowPass(double cutoffHertz, double q);
    static Biquad HighPass(double cutoffHertz, double q);
    static Biquad BandPass(double centreHertz, double q);

    float Process(float input);
    // Filters the signal as one period of an endless loop: the filter runs over it until its
    // state has settled, so the output joins its own start without a seam.
    void ProcessLooped(Signal& signal);
    void ProcessOnce(Signal& signal);

private:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2);

    float b0, b1, b2, a1, a2;
    float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
};

}  // namespace SoundGen
