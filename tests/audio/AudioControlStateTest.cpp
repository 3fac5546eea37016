/*
 * Pins down the state machine of AudioControl with a table that pairs seven operations with six
 * starting states. For each row the fixture brings one shared control into the starting state,
 * applies the operation, and compares the state and the source's real playback one frame later and
 * again after any fade has ended. Separate tests cover music being switched off, a fade-in
 * cancelled before its first frame, and the playback position across pause and stop.
 */
#include "AudioSceneTest.h"
#include "audio/AudioControl.h"

#include <functional>
#include <vector>

namespace Orbvale::Testing {
namespace {

using State = AudioState;

// Where a control is seen one frame after the operation and once every fade has run its course.
struct Outcome {
    State state;
    // Asked of the source itself, so a control that reports Playing over a silent source is
    // caught.
    bool sounding;
};

struct Case {
    // Must be one of the names that Apply knows.
    const char* operation;
    State from;
    Outcome nextFrame;
    Outcome later;
};

class AudioControlStateTest : public AudioSceneTest {
protected:
    AudioControlStateTest() {
        LoadScene("Speakers", {SourceObject("Source", "Music/MusicLevel1.ogg", 0.8f, true),
                               R"({"name": "Control", "components": [{"type": "AudioControl",
                       "sound": "Source", "audioType": "Music"}]})"});
    }
    AudioControl& Control() { return Find<AudioControl>("Control"); }
    bool Sounding() { return Find<Engine::AudioSource>("Source").IsPlaying(); }

    // Expects a stopped control and uses only its public operations. The states are reached by
    // different routes because some calls take effect at once and a fade-in doesn't.
    void BringTo(State state) {
        AudioControl& control = Control();
        switch (state) {
            case State::Stopped:
                break;
            case State::Paused:
                control.Play();
                RunFrames(1);
                control.Pause();
                break;
            case State::Playing:
                control.Play();
                break;
            case State::FadingIn:
                control.FadeIn(3.0f);
                // The state becomes FadingIn only once a frame has run, and one second of the
                // three leaves the fade well short of its end.
                RunSeconds(1.0);
                break;
            case State::FadingOut:
                control.Play();
                RunFrames(1);
                // No frame is needed after this call: the state is FadingOut as soon as it
                // returns.
                control.FadeOut(3.0f, true);
                break;
            case State::Disabled:
                control.Disable();
                break;
        }
        // A failed ASSERT_EQ returns from the enclosing function, which must therefore return
        // void. It ends BringTo alone, and the calling test goes on.
        ASSERT_EQ(control.GetState(), state);
    }

    // Maps the table's names to calls with fixed arguments. Fades last three seconds and FadeOut
    // passes true, which is why the table expects Paused at its end.
    void Apply(const std::string& operation) {
        AudioControl& control = Control();
        const std::map<std::string, std::function<void()>> operations = {
            {"Play", [&] { control.Play(); }},
            {"Pause", [&] { control.Pause(); }},
            {"UnPause", [&] { control.UnPause(); }},
            {"Stop", [&] { control.Stop(); }},
            {"Disable", [&] { control.Disable(); }},
            {"FadeIn", [&] { control.FadeIn(3.0f); }},
            {"FadeOut", [&] { control.FadeOut(3.0f, true); }},
        };
        // at() throws for an unknown name, so a misspelt row fails instead of testing nothing.
        operations.at(operation)();
    }
};

// Some rows are easy to get wrong. Stop is the one operation that leaves Disabled. UnPause during
// a fade-out stops the control rather than resuming it, while during a fade-in it goes straight to
// Playing. FadeIn on a control that is already playing starts no fade, and FadeOut on a stopped or
// paused one changes nothing. The source sounds in Playing, FadingIn and FadingOut, and is silent
// in the other three.
const std::vector<Case> Cases = {
    {"Play", State::Stopped, {State::Playing, true}, {State::Playing, true}},
    {"Play", State::Paused, {State::Playing, true}, {State::Playing, true}},
    {"Play", State::Playing, {State::Playing, true}, {State::Playing, true}},
    {"Play", State::FadingIn, {State::Playing, true}, {State::Playing, true}},
    // Ends the fade-out, which would otherwise pause the source again.
    {"Play", State::FadingOut, {State::Playing, true}, {State::Playing, true}},
    {"Play", State::Disabled, {State::Disabled, false}, {State::Disabled, false}},

    {"Pause", State::Stopped, {State::Stopped, false}, {State::Stopped, false}},
    {"Pause", State::Paused, {State::Paused, false}, {State::Paused, false}},
    {"Pause", State::Playing, {State::Paused, false}, {State::Paused, false}},
    {"Pause", State::FadingIn, {State::Paused, false}, {State::Paused, false}},
    {"Pause", State::FadingOut, {State::Paused, false}, {State::Paused, false}},
    {"Pause", State::Disabled, {State::Disabled, false}, {State::Disabled, false}},

    {"UnPause", State::Stopped, {State::Stopped, false}, {State::Stopped, false}},
    {"UnPause", State::Paused, {State::Playing, true}, {State::Playing, true}},
    {"UnPause", State::Playing, {State::Playing, true}, {State::Playing, true}},
    {"UnPause", State::FadingIn, {State::Playing, true}, {State::Playing, true}},
    {"UnPause", State::FadingOut, {State::Stopped, false}, {State::Stopped, false}},
    {"UnPause", State::Disabled, {State::Disabled, false}, {State::Disabled, false}},

    {"Stop", State::Stopped, {State::Stopped, false}, {State::Stopped, false}},
    {"Stop", State::Paused, {State::Stopped, false}, {State::Stopped, false}},
    {"Stop", State::Playing, {State::Stopped, false}, {State::Stopped, false}},
    {"Stop", State::FadingIn, {State::Stopped, false}, {State::Stopped, false}},
    {"Stop", State::FadingOut, {State::Stopped, false}, {State::Stopped, false}},
    {"Stop", State::Disabled, {State::Stopped, false}, {State::Stopped, false}},

    {"Disable", State::Stopped, {State::Disabled, false}, {State::Disabled, false}},
    {"Disable", State::Paused, {State::Disabled, false}, {State::Disabled, false}},
    {"Disable", State::Playing, {State::Disabled, false}, {State::Disabled, false}},
    {"Disable", State::FadingIn, {State::Disabled, false}, {State::Disabled, false}},
    {"Disable", State::FadingOut, {State::Disabled, false}, {State::Disabled, false}},
    {"Disable", State::Disabled, {State::Disabled, false}, {State::Disabled, false}},

    {"FadeIn", State::Stopped, {State::FadingIn, true}, {State::Playing, true}},
    {"FadeIn", State::Paused, {State::FadingIn, true}, {State::Playing, true}},
    {"FadeIn", State::Playing, {State::Playing, true}, {State::Playing, true}},
    {"FadeIn", State::FadingIn, {State::FadingIn, true}, {State::Playing, true}},
    {"FadeIn", State::FadingOut, {State::FadingIn, true}, {State::Playing, true}},
    {"FadeIn", State::Disabled, {State::Disabled, false}, {State::Disabled, false}},

    {"FadeOut", State::Stopped, {State::Stopped, false}, {State::Stopped, false}},
    {"FadeOut", State::Paused, {State::Paused, false}, {State::Paused, false}},
    {"FadeOut", State::Playing, {State::FadingOut, true}, {State::Paused, false}},
    {"FadeOut", State::FadingIn, {State::FadingOut, true}, {State::Paused, false}},
    {"FadeOut", State::FadingOut, {State::FadingOut, true}, {State::Paused, false}},
    {"FadeOut", State::Disabled, {State::Disabled, false}, {State::Disabled, false}},
};

const char* Name(State state) {
    // Indexed by the enumerator's value, so the order must match the declaration of AudioState,
    // and a new state needs its name at the same position.
    constexpr const char* names[] = {"Stopped",  "Paused",    "Playing",
                                     "FadingIn", "FadingOut", "Disabled"};
    return names[static_cast<int>(state)];
}

TEST_F(AudioControlStateTest, EveryOperationInEveryState) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(std::string(c.operation) + " while " + Name(c.from));
        // The rows share one control, so each must undo the last. Stop does this from any state,
        // including Disabled, which Play would not leave.
        Control().Stop();
        RunFrames(1);
        BringTo(c.from);
        Apply(c.operation);
        RunFrames(1);
        // Comparing names makes a failure print words instead of numbers. The std::string on one
        // side makes it a comparison of text, not of pointers.
        EXPECT_EQ(Name(Control().GetState()), std::string(Name(c.nextFrame.state)));
        EXPECT_EQ(Sounding(), c.nextFrame.sounding);
        // Outlasts the three-second fades, so a fade that should have been cancelled has time to
        // show itself.
        RunSeconds(3.5);
        EXPECT_EQ(Name(Control().GetState()), std::string(Name(c.later.state)));
        EXPECT_EQ(Sounding(), c.later.sounding);
    }
}

// With music off, the operations that need it change nothing; Stop and Disable still work.
TEST_F(AudioControlStateTest, MusicOffRefusesWhatNeedsPlay) {
    AudioControl& control = Control();
    // Has to come before music is switched off, since Play would be refused afterwards.
    control.Play();
    AudioControl::SetMusicEnabled(false);
    // Each refused call leaves the control in Playing, so the next one starts from the same state
    // without a reset.
    for (const char* operation : {"Pause", "FadeOut", "UnPause", "FadeIn", "Play"}) {
        Apply(operation);
        RunFrames(1);
        EXPECT_EQ(control.GetState(), State::Playing) << operation;
    }
    control.Stop();
    EXPECT_EQ(control.GetState(), State::Stopped);
    // Play and UnPause would leave a playing control in Playing anyway; this call from Stopped is
    // what shows that Play is refused.
    control.Play();
    RunFrames(1);
    EXPECT_EQ(control.GetState(), State::Stopped);
    EXPECT_FALSE(Sounding());
}

// A fade-in asked for has not changed the state before the next frame; stopping or pausing in
// that frame must still keep the source silent.
TEST_F(AudioControlStateTest, StopOrPauseCancelsAFadeInNotStartedYet) {
    for (const char* operation : {"Stop", "Pause", "Disable"}) {
        SCOPED_TRACE(operation);
        // Brings the control back from the Paused or Disabled state in which the previous round
        // may have left it.
        Control().Stop();
        Control().FadeIn(3.0f);
        // No frame runs between FadeIn and this call, so the request is still pending when it is
        // cancelled.
        Apply(operation);
        // Gives a request that was not cancelled ample time to start the source.
        RunSeconds(1.0);
        EXPECT_FALSE(Sounding());
    }
}

TEST_F(AudioControlStateTest, PausedPlaybackResumesWhereItStopped) {
    AudioControl& control = Control();
    control.Play();
    RunSeconds(2.0);
    control.Pause();
    RunSeconds(1.0);
    // Taken after a second spent paused, so a value near 2.0 rather than 3.0 shows that the
    // position stood still.
    const float pausedAt = control.GetTrackTimeFrame();
    EXPECT_NEAR(pausedAt, 2.0f, 0.05f);
    // Play resumes a paused track just as UnPause does: half a second later the position is about
    // 2.5, not 0.5.
    control.Play();
    RunSeconds(0.5);
    EXPECT_NEAR(control.GetTrackTimeFrame(), pausedAt + 0.5f, 0.05f);
    control.Stop();
    // Unlike Pause, Stop rewinds the track, and the position reads exactly zero without a frame
    // being run.
    EXPECT_EQ(control.GetTrackTimeFrame(), 0.0f);
}

}  // namespace
}  // namespace Orbvale::Testing
