#pragma once

#include "Signal.h"

namespace SoundGen {

// The game's sound effects. Rolling and Braking loop (their sources play with loop set);
// the others play once.
Signal CountBeep();
Signal GoBeep();
// Ticks four times a second for the three seconds a ball must stay in the finish area, a
// little higher each second.
Signal GoalTimer();
Signal Winner();
Signal Rolling();
Signal Hit();
Signal Braking();

}  // namespace SoundGen
