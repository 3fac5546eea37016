#pragma once

#include "Signal.h"

#include <optional>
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

// The drums of one bar: the beats each drum is struck on. Closed hats on a whole beat are
// accented.
struct DrumPattern {
    std::vector<double> kick;
    std::vector<double> snare;
    std::vector<double> hats;
    std::vector<double> openHats = {};
};

// A background track: a chord per bar, repeated for `bars` bars, with bass, pad, drums, an
// optional bell arpeggio throughout and a plucked figure that enters halfway. The loop is exactly
// `bars` bars long.
struct TrackStyle {
    std::string name;
    double beatsPerMinute;
    int bars;
    std::vector<Chord> progression;
    std::vector<Step> bassFigure;
    std::vector<Step> leadFigure;
    DrumPattern drums;
    // Played instead of `drums` in the last bar of each pass through the progression, leading
    // into the next.
    std::optional<DrumPattern> fill = std::nullopt;
    std::vector<Step> arpeggio = {};
};

// One track per level, named as the level catalogue names them.
std::vector<TrackStyle> TrackStyles();

// Renders a track as one period of a seamless loop: notes ringing past the end continue at the
// start, and the echo is the steady state of an endless repeat.
Signal RenderTrack(const TrackStyle& style);

}  // namespace SoundGen
