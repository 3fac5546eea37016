/*
 * Checks how AudioControl moves its source's volume during fades, and what interrupts, holds or
 * reverses them. Tests load a small scene, ask a control for a fade, advance the game by seconds
 * or frames, and then read the volume from the source and the state from the control. The target
 * is the user's volume setting multiplied by the volume the scene gave the source.
 */
#include "AudioSceneTest.h"
#include "audio/AudioControl.h"

#include <vector>

namespace Orbvale::Testing {
namespace {

class AudioControlFadeTest : public AudioSceneTest {
protected:
    // One music and one sound-effect control, the scene setting the sources' volumes.
    void LoadControls(float musicSourceVolume, float soundSourceVolume) {
        // A control finds its source by object name through "sound", so these names must match the
        // SourceObject entries.
        LoadScene("Fades",
                  {SourceObject("MusicSource", "Music/MusicLevel2.ogg", musicSourceVolume, true),
                   SourceObject("SoundSource", "Sounds/Rolling.ogg", soundSourceVolume, true),
                   R"({"name": "Music", "components": [{"type": "AudioControl",
                       "sound": "MusicSource", "audioType": "Music"}]})",
                   R"({"name": "Sound", "components": [{"type": "AudioControl",
                       "sound": "SoundSource", "audioType": "Sound"}]})"});
    }
    float Volume(const std::string& source) {
        return Find<Engine::AudioSource>(source).GetVolume();
    }
};

TEST_F(AudioControlFadeTest, FadeInReachesTheEffectiveVolumeInItsTime) {
    struct Case {
        const char* control;
        const char* source;
        float setting;
        float sourceVolume;
        double frameSeconds;
    };
    // The frame length differs from case to case, so a fade that counted frames instead of time
    // would miss its midpoint.
    const std::vector<Case> cases = {
        {"Music", "MusicSource", 0.5f, 0.8f, 1.0 / 60.0},
        {"Music", "MusicSource", 1.0f, 1.0f, 1.0 / 30.0},
        {"Sound", "SoundSource", 0.25f, 0.6f, 1.0 / 144.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " at setting " + std::to_string(c.setting));
        // Loading again gives each case fresh controls and the source volume from its row.
        LoadControls(c.sourceVolume, c.sourceVolume);
        AudioControl::SetMusicVolume(c.setting);
        AudioControl::SetSoundVolume(c.setting);
        AudioControl& control = Find<AudioControl>(c.control);
        // For the first case 0.5 * 0.8 = 0.4, so the midpoint checks below expect 0.2.
        const float effective = c.setting * c.sourceVolume;
        EXPECT_FLOAT_EQ(control.GetBaseVolume(), effective);

        control.FadeIn(3.0f);
        RunSeconds(1.5, c.frameSeconds);
        // At 30 frames a second one frame moves a three-second fade by 1/90 of its range, about
        // 0.011, so a tolerance of 0.03 allows for a little over two frames.
        EXPECT_NEAR(Volume(c.source), effective / 2, effective * 0.03f);
        EXPECT_EQ(control.GetState(), AudioState::FadingIn);
        // The two extra frames leave room for a fade that starts on the frame after the call and
        // for rounding of the frame count.
        RunSeconds(1.5 + 2 * c.frameSeconds, c.frameSeconds);
        EXPECT_EQ(control.GetState(), AudioState::Playing);
        EXPECT_FLOAT_EQ(Volume(c.source), effective);

        // With false the fade-out ends in Stopped; with true it ends in Paused.
        control.FadeOut(3.0f, false);
        RunSeconds(1.5, c.frameSeconds);
        EXPECT_NEAR(Volume(c.source), effective / 2, effective * 0.03f);
        RunSeconds(1.5 + 2 * c.frameSeconds, c.frameSeconds);
        EXPECT_EQ(control.GetState(), AudioState::Stopped);
        // Stopped, the source is ready to play at the effective volume again.
        EXPECT_FLOAT_EQ(Volume(c.source), effective);
    }
}

TEST_F(AudioControlFadeTest, FadeInDuringAFadeOutTurnsBackWithoutStopping) {
    LoadControls(0.8f, 0.8f);
    AudioControl::SetMusicVolume(0.5f);
    AudioControl& music = Find<AudioControl>("Music");
    music.Play();
    RunSeconds(1.0);
    music.FadeOut(3.0f, true);
    RunSeconds(1.5);
    // Halfway through the fade-out from 0.4, hence about 0.2.
    const float turnedAt = Volume("MusicSource");
    // Kept to show that the track goes on from here; a restart would drop the position to near
    // zero.
    const float positionAtTurn = music.GetTrackTimeFrame();
    EXPECT_NEAR(turnedAt, 0.2f, 0.01f);

    music.FadeIn(3.0f);
    RunFrames(1);
    EXPECT_GT(Volume("MusicSource"), turnedAt);
    EXPECT_GT(music.GetTrackTimeFrame(), positionAtTurn);
    // A fade of three seconds finishes in 1.6 here because it starts from the volume already
    // reached, half of the target, which leaves 1.5 seconds to go.
    RunSeconds(1.6);
    EXPECT_EQ(music.GetState(), AudioState::Playing);
    EXPECT_FLOAT_EQ(Volume("MusicSource"), 0.4f);
    // The time since the turn is the single frame plus 1.6 seconds.
    EXPECT_NEAR(music.GetTrackTimeFrame(), positionAtTurn + 1.6f + 1 / 60.0f, 0.05f);
}

// Pausing ends a fade and leaves the control at its full effective volume for the next play.
TEST_F(AudioControlFadeTest, PauseDuringAFadeRestoresTheVolume) {
    // The volume setting isn't touched here, so the expected 0.8 needs it to be 1 when the test
    // starts.
    LoadControls(0.8f, 0.8f);
    AudioControl& music = Find<AudioControl>("Music");
    music.FadeIn(3.0f);
    RunSeconds(1.0);
    music.Pause();
    // Read without running a frame: Pause itself must restore the volume, which the fade had
    // brought to only about a third.
    EXPECT_FLOAT_EQ(Volume("MusicSource"), 0.8f);
    // Longer than the two seconds the fade had left, so a fade that survived the pause would show
    // up in the state.
    RunSeconds(3.0);
    EXPECT_EQ(music.GetState(), AudioState::Paused);
    EXPECT_FLOAT_EQ(Volume("MusicSource"), 0.8f);
}

// The game's time scale 0 (the pause menu) holds a fade where it is.
TEST_F(AudioControlFadeTest, TimeScaleZeroHoldsAFade) {
    LoadControls(1.0f, 1.0f);
    AudioControl& music = Find<AudioControl>("Music");
    music.FadeIn(3.0f);
    RunSeconds(1.5);
    const float held = Volume("MusicSource");
    runtime.GetTime().SetTimeScale(0.0f);
    // Enough to finish the fade more than three times over if it still advanced.
    RunSeconds(5.0);
    EXPECT_FLOAT_EQ(Volume("MusicSource"), held);
    EXPECT_EQ(music.GetState(), AudioState::FadingIn);
    runtime.GetTime().SetTimeScale(1.0f);
    // Covers the 1.5 seconds that were left when the time scale went to 0.
    RunSeconds(1.6);
    EXPECT_EQ(music.GetState(), AudioState::Playing);
}

// Sources the scene made silent, and controls without a source, stay silent and work.
TEST_F(AudioControlFadeTest, SilentOrMissingSourceIgnoresVolumeChanges) {
    LoadScene("Silent",
              {SourceObject("Muted", "Sounds/Hit.ogg", 0.0f, false),
               R"({"name": "Quiet", "components": [{"type": "AudioControl", "sound": "Muted"}]})",
               R"({"name": "Empty", "components": [{"type": "AudioControl"}]})"});
    AudioControl& quiet = Find<AudioControl>("Quiet");
    // Both controls must pass through the same states as an audible one, though one has a source
    // at volume 0 and the other has none.
    for (AudioControl* control : {&quiet, &Find<AudioControl>("Empty")}) {
        control->SetAudioVolume(0.7f);
        control->FadeIn(1.0f);
        RunSeconds(1.5);
        EXPECT_EQ(control->GetState(), AudioState::Playing);
        control->FadeOut(1.0f, false);
        // Far less than the one-second fade, yet Stopped is expected: with nothing to hear, the
        // fade-out doesn't take its full time.
        RunSeconds(0.1);
        EXPECT_EQ(control->GetState(), AudioState::Stopped);
        control->Play();
        control->Stop();
    }
    quiet.Play();
    // The setting scales the scene's volume, so 0.7 times 0 remains exactly 0.
    EXPECT_EQ(Volume("Muted"), 0.0f);
}

}  // namespace
}  // namespace Orbvale::Testing
