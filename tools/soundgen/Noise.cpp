/*
 * Makes repeatable white noise and shapes it with two-pole filters. A Biquad is obtained from one
 * of the three factories, which work out its coefficients, and then runs samples through Process.
 * Its last two inputs and outputs are kept between calls, so samples must arrive in order, and
 * separate signals need separate filters unless the first one's tail may carry over.
 */
#include "Noise.h"

#include <cmath>

namespace SoundGen {

float Noise::Next() {
    const std::uint32_t bits = engine() >> 8;  // 24 bits: exact in a float
    // Dividing 0..2^24-1 by 2^23 gives 0 up to just under 2, so 0 becomes -1, 0x800000 becomes 0
    // and 1 itself is not reached.
    return static_cast<float>(bits) / static_cast<float>(1u << 23) - 1.0f;
}

Signal Noise::Make(std::size_t samples) {
    Signal signal(samples);
    for (float& sample : signal) sample = Next();
    return signal;
}

// Dividing by a0 up front spares Process a division per sample. Inside the parentheses the names
// mean the double parameters, so rounding to float happens last.
Biquad::Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
    : b0(static_cast<float>(b0 / a0)),
      b1(static_cast<float>(b1 / a0)),
      b2(static_cast<float>(b2 / a0)),
      a1(static_cast<float>(a1 / a0)),
      a2(static_cast<float>(a2 / a0)) {}

Biquad Biquad::LowPass(double cutoffHertz, double q) {
    const double w = 2.0 * Pi * cutoffHertz / SampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    return Biquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::HighPass(double cutoffHertz, double q) {
    const double w = 2.0 * Pi * cutoffHertz / SampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    return Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::BandPass(double centreHertz, double q) {
    const double w = 2.0 * Pi * centreHertz / SampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    // Opposite outer terms cancel constant input, and the gain at the centre is 1 whatever the q.
    return Biquad(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

float Biquad::Process(float input) {
    const float output = b0 * input + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = input;
    y2 = y1;
    y1 = output;
    return output;
}

void Biquad::ProcessLooped(Signal& signal) {
    // The filters used here settle within a few hundred samples; two passes over a loop of a
    // second or more leave the state exactly where the output's start needs it.
    constexpr int SettlingPasses = 2;
    for (int pass = 0; pass < SettlingPasses; ++pass)
        for (float sample : signal) Process(sample);
    // The state from the settling passes must carry over into this pass; resetting it here would
    // bring the seam back.
    ProcessOnce(signal);
}

void Biquad::ProcessOnce(Signal& signal) {
    for (float& sample : signal) sample = Process(sample);
}

}  // namespace SoundGen
