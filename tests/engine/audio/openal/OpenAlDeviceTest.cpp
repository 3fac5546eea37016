/*
 * Runs the OpenAL device in loopback, where sound is rendered into a buffer on request rather than
 * sent to a speaker. That makes playback measurable and independent of the wall clock: a playing
 * voice moves on by the frames rendered. A tone of known pitch and loudness is written to a
 * temporary folder, loaded as a clip and played on a voice; then either the output is measured, or
 * position and state are read between renders.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/openal/OpenAlDevice.h"
#include "engine/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace Engine {
namespace {

constexpr int SampleRate = 48000;
constexpr double ToneHertz = 440.0;

// One second of a sine tone at 0.8 of full scale, mono.
std::filesystem::path WriteTone(const std::filesystem::path& file) {
    SF_INFO info{};
    info.samplerate = SampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* sound = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!sound) throw std::runtime_error("cannot write the test tone");
    std::vector<float> samples(SampleRate);
    for (int i = 0; i < SampleRate; ++i)
        samples[i] = 0.8f * static_cast<float>(
                                std::sin(2.0 * std::numbers::pi * ToneHertz * i / SampleRate));
    // libsndfile takes floats from -1 to 1 here and converts them to 16-bit samples, so a peak of
    // 0.8 stays below clipping.
    sf_writef_float(sound, samples.data(), SampleRate);
    sf_close(sound);
    return file;
}

// hertz stays 0 when fewer than two upward crossings were seen, as with silence.
struct Measured {
    double peak = 0.0;
    double hertz = 0.0;
};

// Plays the tone on a fresh voice and measures the left channel of a tenth of a second after
// the start-up has settled: its peak and its frequency from upward zero crossings.
Measured PlayAndMeasure(OpenAlDevice& device, const std::shared_ptr<const AudioClip>& clip,
                        float gain, float pitch) {
    const auto voice = device.CreateVoice();
    voice->SetClip(clip);
    voice->SetVolume(gain);
    voice->SetPitch(pitch);
    voice->Play();
    constexpr int Settle = SampleRate / 20;
    constexpr int Window = SampleRate / 10;
    // The output is interleaved stereo: frame n has its left sample at 2n and its right one at 2n
    // + 1, so 7200 frames take 14400 floats. The first 2400 frames are rendered but left out of
    // the measurement.
    std::vector<float> mixed(2 * (Settle + Window));
    device.RenderSamples(mixed.data(), Settle + Window);
    voice->Stop();

    Measured measured;
    int crossings = 0;
    int first = -1;
    int last = -1;
    for (int frame = Settle; frame < Settle + Window; ++frame) {
        const float left = mixed[2 * frame];
        measured.peak = std::max(measured.peak, static_cast<double>(std::abs(left)));
        // A frame counts when it is the first at or above zero after a negative one. The first
        // frame of the window is skipped because its predecessor lies outside the window.
        if (frame > Settle && mixed[2 * (frame - 1)] < 0.0f && left >= 0.0f) {
            if (first < 0) first = frame;
            last = frame;
            ++crossings;
        }
    }
    // n crossings enclose n - 1 periods. At 440 Hz the tenth of a second holds about 44 crossings,
    // so 43 periods over some 4691 frames: 43 * 48000 / 4691 is about 440. With a single crossing
    // the divisor would be 0.
    if (crossings > 1)
        measured.hertz = (crossings - 1) * static_cast<double>(SampleRate) / (last - first);
    return measured;
}

TEST(OpenAlDevice, GainScalesTheAmplitudeAndPitchScalesTheFrequency) {
    Testing::TemporaryFolder folder;
    const auto clip = AudioClip::Load(WriteTone(folder / "tone.wav"));
    const auto device = OpenAlDevice::OpenLoopback(SampleRate);

    // Later results are compared as ratios to this one, so a fixed gain in the mixing drops out.
    const Measured reference = PlayAndMeasure(*device, clip, 1.0f, 1.0f);
    // Ends the test on silence, which would otherwise leave the ratios below dividing by almost
    // nothing.
    ASSERT_GT(reference.peak, 0.1);
    EXPECT_NEAR(reference.hertz, ToneHertz, 2.0);

    struct Case {
        float gain;
        float pitch;
        double amplitudeRatio;
        double frequencyRatio;
    };
    for (const Case& c :
         {Case{0.5f, 1.0f, 0.5, 1.0}, Case{1.0f, 2.0f, 1.0, 2.0}, Case{0.25f, 0.5f, 0.25, 0.5}}) {
        SCOPED_TRACE(testing::Message() << "gain " << c.gain << ", pitch " << c.pitch);
        const Measured measured = PlayAndMeasure(*device, clip, c.gain, c.pitch);
        EXPECT_NEAR(measured.peak / reference.peak, c.amplitudeRatio, 0.02);
        EXPECT_NEAR(measured.hertz / reference.hertz, c.frequencyRatio, 0.01);
    }
}

TEST(OpenAlDevice, PositionsFollowPlayPauseStopAndSeek) {
    Testing::TemporaryFolder folder;
    const auto clip = AudioClip::Load(WriteTone(folder / "tone.wav"));
    const auto device = OpenAlDevice::OpenLoopback(SampleRate);
    const auto voice = device->CreateVoice();
    voice->SetClip(clip);
    std::vector<float> mixed(2 * SampleRate);

    voice->SetTime(0.5);
    EXPECT_DOUBLE_EQ(voice->GetTime(), 0.5);
    voice->Play();
    device->RenderSamples(mixed.data(), SampleRate / 10);
    // 4800 frames are 0.1 seconds of the clip, so 0.5 becomes 0.6.
    EXPECT_NEAR(voice->GetTime(), 0.6, 0.01);

    voice->Pause();
    // Rendering goes on while the voice is paused, to show that its position holds.
    device->RenderSamples(mixed.data(), SampleRate / 10);
    EXPECT_FALSE(voice->IsPlaying());
    EXPECT_NEAR(voice->GetTime(), 0.6, 0.01);
    voice->Resume();
    EXPECT_TRUE(voice->IsPlaying());

    // Past the end of the clip a voice that does not loop stops and rewinds.
    device->RenderSamples(mixed.data(), SampleRate / 2);
    // 0.6 plus half a second would be 1.1, beyond the one second of the tone.
    EXPECT_FALSE(voice->IsPlaying());
    EXPECT_DOUBLE_EQ(voice->GetTime(), 0.0);

    voice->SetLoop(true);
    voice->SetTime(0.95);
    voice->Play();
    // 0.95 plus 0.1 runs 0.05 past the end, and the loop carries that over to the start.
    device->RenderSamples(mixed.data(), SampleRate / 10);
    EXPECT_TRUE(voice->IsPlaying());
    EXPECT_NEAR(voice->GetTime(), 0.05, 0.01);
    voice->Stop();
    EXPECT_DOUBLE_EQ(voice->GetTime(), 0.0);
}

TEST(OpenAlDevice, AClipThatCannotBeDecodedStaysSilent) {
    Testing::TemporaryFolder folder;
    const auto clip = AudioClip::Load(WriteTone(folder / "tone.wav"));
    // Cut only after Load has succeeded, so the failure falls to the voice, which has to cope by
    // not playing rather than by throwing.
    std::filesystem::resize_file(folder / "tone.wav", 20);  // the samples are gone
    const auto device = OpenAlDevice::OpenLoopback(SampleRate);
    const auto voice = device->CreateVoice();
    voice->SetClip(clip);
    voice->Play();
    EXPECT_FALSE(voice->IsPlaying());
}

}  // namespace
}  // namespace Engine
