/*
 * Renders a TrackStyle into one seamless loop, bar by bar. Pads, bass and drums go straight into
 * the mix, while arpeggio and lead collect in a second buffer of equal length. That buffer gets
 * its echo only after the last bar, because the echo wraps from the end of the loop to its start,
 * and is then added before the final levelling.
 */
#include "Music.h"

#include "Instruments.h"

#include <cmath>

namespace SoundGen {
namespace {

constexpr float MusicPeak = 0.85f;

// Tones 0 to 2 are root, third and fifth, and each further three lie an octave higher: tone 4 of a
// minor chord on 57 is 57 + 12 + 3 = 72. A negative tone would index outside the table.
int ChordTone(const Chord& chord, int tone) {
    const int intervals[] = {0, chord.minor ? 3 : 4, 7};
    return chord.root + 12 * (tone / 3) + intervals[tone % 3];
}

// A feedback echo on a loop, run until it has reached the state an endless repeat would have.
void LoopedEcho(Signal& signal, std::size_t delaySamples, float feedback) {
    // Each pass shrinks the remaining error at least by the feedback factor; at 0.35, six passes
    // leave under 0.2 percent. The feedback must stay below 1 and the delay within the signal's
    // length.
    constexpr int SettlingPasses = 6;
    // The passes overwrite the signal, so the input is kept apart; otherwise every pass would add
    // the echoes again.
    const Signal dry = signal;
    for (int pass = 0; pass < SettlingPasses; ++pass)
        for (std::size_t i = 0; i < signal.size(); ++i)
            signal[i] =
                dry[i] + feedback * signal[(i + signal.size() - delaySamples) % signal.size()];
}

// Drum hits have no pitch or length to vary, so each is rendered once per track and reused.
struct DrumKit {
    Signal kick = Kick(), snare = Snare(), hat = HiHat(), openHat = OpenHat();
};

}  // namespace

// The progression must not be empty, since its size is used as a divisor. At 120 beats per minute
// a beat is 0.5 seconds, so 16 bars make 32 seconds.
Signal RenderTrack(const TrackStyle& style) {
    const double beatSeconds = 60.0 / style.beatsPerMinute;
    Signal mix(SamplesFor(style.bars * 4 * beatSeconds));
    // The lead and the arpeggio share one echo.
    Signal echoed(mix.size());
    // Positions are computed from the start of the track, so rounding to samples does not add up
    // from bar to bar.
    const auto at = [&](int bar, double beat) {
        return SamplesFor((bar * 4 + beat) * beatSeconds);
    };
    const auto play = [&](Signal& target, Signal (*voice)(double, double),
                          const std::vector<Step>& figure, const Chord& chord, int bar,
                          int transpose, float gain) {
        for (const Step& step : figure)
            MixLooped(target,
                      voice(MidiToHertz(ChordTone(chord, step.tone) + transpose),
                            step.beats * beatSeconds),
                      at(bar, step.beat), gain);
    };

    const DrumKit kit;
    for (int bar = 0; bar < style.bars; ++bar) {
        const Chord& chord = style.progression[bar % style.progression.size()];
        // Tones 3 to 5 are the whole chord one octave up. The pad is held for all four beats, so
        // its release overlaps the next chord.
        for (int tone = 3; tone < 6; ++tone)
            MixLooped(mix, Pad(MidiToHertz(ChordTone(chord, tone)), 4 * beatSeconds), at(bar, 0),
                      0.35f);
        play(mix, Bass, style.bassFigure, chord, bar, -12, 0.9f);
        play(echoed, Bell, style.arpeggio, chord, bar, 12, 0.14f);
        // The lead waits for the second half: with 16 bars it enters at bar index 8.
        if (bar >= style.bars / 2) play(echoed, Pluck, style.leadFigure, chord, bar, 12, 0.4f);

        // With four chords, bar indexes 3, 7, 11 and so on take the fill, if the style has one.
        const bool lastOfProgression = (bar + 1) % style.progression.size() == 0;
        const DrumPattern& drums = lastOfProgression && style.fill ? *style.fill : style.drums;
        for (double beat : drums.kick) MixLooped(mix, kit.kick, at(bar, beat), 0.9f);
        for (double beat : drums.snare) MixLooped(mix, kit.snare, at(bar, beat), 0.45f);
        // Hats on whole beats are accented: beat 2.0 gets 0.35, beat 2.5 gets 0.2.
        for (double beat : drums.hats)
            MixLooped(mix, kit.hat, at(bar, beat), std::fmod(beat, 1.0) == 0.0 ? 0.35f : 0.2f);
        for (double beat : drums.openHats) MixLooped(mix, kit.openHat, at(bar, beat), 0.18f);
    }
    LoopedEcho(echoed, SamplesFor(0.75 * beatSeconds), 0.35f);
    MixLooped(mix, echoed, 0);
    Normalize(mix, MusicPeak);
    return mix;
}

}  // namespace SoundGen
