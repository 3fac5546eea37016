#include "Music.h"

#include "Instruments.h"

#include <cmath>

namespace SoundGen {
namespace {

constexpr float MusicPeak = 0.85f;

int ChordTone(const Chord& chord, int tone) {
    const int intervals[] = {0, chord.minor ? 3 : 4, 7};
    return chord.root + 12 * (tone / 3) + intervals[tone % 3];
}

// A feedback echo on a loop, run until it has reached the state an endless repeat would have.
void LoopedEcho(Signal& signal, std::size_t delaySamples, float feedback) {
    constexpr int SettlingPasses = 6;
    const Signal dry = signal;
    for (int pass = 0; pass < SettlingPasses; ++pass)
        for (std::size_t i = 0; i < signal.size(); ++i)
            signal[i] =
                dry[i] + feedback * signal[(i + signal.size() - delaySamples) % signal.size()];
}

}  // namespace

std::vector<TrackStyle> TrackStyles() {
    return {
        {"MusicLevel1",
         124.0,
         16,
         {{45, true}, {41, false}, {48, false}, {43, false}},
         {{0, 0.75, 0}, {1.5, 0.4, 0}, {2, 0.75, 3}, {3, 0.4, 0}, {3.5, 0.4, 2}},
         {{0, 0.2, 3},
          {0.5, 0.2, 4},
          {1, 0.2, 5},
          {1.5, 0.2, 4},
          {2, 0.2, 6},
          {2.5, 0.2, 5},
          {3, 0.2, 4},
          {3.5, 0.2, 5}},
         {0, 1, 2, 3},
         false},
        {"MusicLevel2",
         138.0,
         16,
         {{50, true}, {46, false}, {41, false}, {48, false}},
         {{0, 0.4, 0},
          {0.5, 0.4, 0},
          {1, 0.4, 3},
          {1.5, 0.4, 0},
          {2, 0.4, 0},
          {2.5, 0.4, 2},
          {3, 0.4, 3},
          {3.5, 0.4, 1}},
         {{0, 0.15, 6},
          {0.25, 0.15, 5},
          {0.5, 0.15, 4},
          {0.75, 0.15, 3},
          {1, 0.15, 4},
          {1.25, 0.15, 5},
          {1.5, 0.15, 6},
          {2, 0.15, 7},
          {2.5, 0.15, 6},
          {3, 0.15, 5},
          {3.5, 0.15, 4}},
         {0, 1, 2, 2.5, 3},
         true},
        {"MusicLevel3",
         96.0,
         12,
         {{40, true}, {48, false}, {43, false}, {50, false}},
         {{0, 1.8, 0}, {2, 0.9, 2}, {3, 0.9, 3}},
         {{0, 0.4, 3}, {1, 0.4, 5}, {1.5, 0.4, 4}, {2.5, 0.4, 6}, {3, 0.9, 5}},
         {0, 2, 2.5},
         false},
    };
}

Signal RenderTrack(const TrackStyle& style) {
    const double beatSeconds = 60.0 / style.beatsPerMinute;
    Signal mix(SamplesFor(style.bars * 4 * beatSeconds));
    Signal lead(mix.size());
    const auto at = [&](int bar, double beat) {
        return SamplesFor((bar * 4 + beat) * beatSeconds);
    };

    const Signal kick = Kick(), snare = Snare(), hat = HiHat();
    for (int bar = 0; bar < style.bars; ++bar) {
        const Chord& chord = style.progression[bar % style.progression.size()];
        for (int tone = 3; tone < 6; ++tone)
            MixLooped(mix, Pad(MidiToHertz(ChordTone(chord, tone)), 4 * beatSeconds), at(bar, 0),
                      0.35f);
        for (const Step& step : style.bassFigure)
            MixLooped(mix,
                      Bass(MidiToHertz(ChordTone(chord, step.tone) - 12), step.beats * beatSeconds),
                      at(bar, step.beat), 0.9f);
        if (bar >= style.bars / 2)
            for (const Step& step : style.leadFigure)
                MixLooped(
                    lead,
                    Pluck(MidiToHertz(ChordTone(chord, step.tone) + 12), step.beats * beatSeconds),
                    at(bar, step.beat), 0.4f);
        for (double beat : style.kickBeats) MixLooped(mix, kick, at(bar, beat), 0.9f);
        for (double beat : {1.0, 3.0}) MixLooped(mix, snare, at(bar, beat), 0.45f);
        const double hatStep = style.doubleTimeHats ? 0.25 : 0.5;
        for (double beat = 0; beat < 4; beat += hatStep)
            MixLooped(mix, hat, at(bar, beat), std::fmod(beat, 1.0) == 0.0 ? 0.35f : 0.2f);
    }
    LoopedEcho(lead, SamplesFor(0.75 * beatSeconds), 0.35f);
    MixLooped(mix, lead, 0);
    Normalize(mix, MusicPeak);
    return mix;
}

}  // namespace SoundGen
