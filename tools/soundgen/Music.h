#pragma once

#include "Signal.h"

#include <string>
#include <vector>

namespace SoundGen {

struct Chord {
    int root;  // MIDI note of the root in the bass octave
    bool minor;
};

// One note of a repeating one-bar figure, in beats from the bar's start.
struct Step {
    double beat;
    double beats;  // how long it is held
    int tone;      // index into the chord's tones: 0 root, 1 third, 2 fifth, 3 octave ...
};

// A background track: a chord per bar, repeated for `bars` bars, with bass, pad, drums and a
// plucked figure that enters halfway. The loop is exactly `bars` bars long.
struct TrackStyle {
    std::string name;
    double beatsPerMinute;
    int bars;
    std::vector<Chord> progression;
    std::vector<Step> bassFigure;
    std::vector<Step> leadFigure;
    std::vector<double> kickBeats;
    bool doubleTimeHats;
};

// The three tracks, named as the level catalogue names them.
std::vector<TrackStyle> TrackStyles();

// Renders a track as one period of a seamless loop: notes ringing past the end continue at the
// start, and the echo is the steady state of an endless repeat.
Signal RenderTrack(const TrackStyle& style);

}  // namespace SoundGen
