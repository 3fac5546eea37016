#pragma once

#include "Signal.h"

namespace SoundGen {

double MidiToHertz(int note);

// Each voice renders one note of the given length (the time the key is held); the result is
// longer by the voice's release, and silent at both ends.
Signal Bass(double hertz, double seconds);
Signal Pad(double hertz, double seconds);
Signal Pluck(double hertz, double seconds);
Signal Bell(double hertz, double seconds);
Signal Kick();
Signal Snare();
Signal HiHat();
Signal OpenHat();

}  // namespace SoundGen
