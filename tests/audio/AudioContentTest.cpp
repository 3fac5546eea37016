/*
 * Decodes the shipped audio files with libsndfile and measures the samples themselves. One table
 * lists the clips with their allowed lengths and whether they loop, and both tests walk it: the
 * first checks format, length, peak and loop seam clip by clip, the second compares the average
 * level of the music tracks with one another.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orbvale::Testing {
namespace {

struct Clip {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;
    // Counts samples, not frames, so the result is in seconds for one channel: 44100 samples at
    // 22050 Hz give 2.0.
    double Seconds() const { return static_cast<double>(samples.size()) / sampleRate; }
};

// Takes a path relative to the audio content folder and throws if the file can't be opened, so a
// missing clip fails the test by name.
Clip Read(const std::string& path) {
    const std::filesystem::path file =
        std::filesystem::path(ORBVALE_SOURCE_CONTENT_DIR) / "audio" / path;
    // libsndfile expects the format field to be zero when it opens a file for reading.
    SF_INFO info{};
    const std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> sound(sf_open(file.c_str(), SFM_READ, &info),
                                                            sf_close);
    if (!sound) throw std::runtime_error(file.string() + ": " + sf_strerror(nullptr));
    // sf_readf_float counts in frames and writes one float per channel for each, so the buffer
    // needs frames times channels.
    Clip clip{info.samplerate, info.channels,
              std::vector<float>(static_cast<std::size_t>(info.frames * info.channels))};
    sf_readf_float(sound.get(), clip.samples.data(), info.frames);
    return clip;
}

// The jump from the last sample back to the first, against the jumps inside the clip: a loop
// that joins cleanly jumps no more than the sound itself does from one sample to the next.
bool LoopsCleanly(const std::vector<float>& samples) {
    std::vector<float> steps;
    for (std::size_t i = 1; i < samples.size(); ++i)
        steps.push_back(std::abs(samples[i] - samples[i - 1]));
    std::sort(steps.begin(), steps.end());
    // The 99th percentile keeps a few extreme jumps from loosening the limit: of 1000 sorted steps
    // it takes index 990, with nine after it. At least two samples are needed, or there is no step
    // to index.
    const float typicalLargeStep = steps[steps.size() * 99 / 100];
    return std::abs(samples.front() - samples.back()) <= typicalLargeStep;
}

struct ShippedClip {
    const char* path;
    double minSeconds, maxSeconds;
    bool loops;
};

// The "Music/" prefix also enters a clip in the loudness comparison, so a new track shifts the
// mean that the others are held to.
const ShippedClip ShippedClips[] = {
    {"Sounds/Count.ogg", 0.1, 1.0, false},        {"Sounds/Go.ogg", 0.1, 1.5, false},
    {"Sounds/GoalTimer.ogg", 2.5, 3.5, false},    {"Sounds/Winner.ogg", 1.0, 4.0, false},
    {"Sounds/Hit.ogg", 0.1, 1.0, false},          {"Sounds/Rolling.ogg", 1.0, 4.0, true},
    {"Sounds/Braking.ogg", 1.0, 4.0, true},       {"Music/MusicLevel1.ogg", 20.0, 40.0, true},
    {"Music/MusicLevel2.ogg", 20.0, 40.0, true},  {"Music/MusicLevel3.ogg", 20.0, 40.0, true},
    {"Music/MusicLevel4.ogg", 20.0, 40.0, true},  {"Music/MusicLevel5.ogg", 20.0, 40.0, true},
    {"Music/MusicLevel6.ogg", 20.0, 40.0, true},  {"Music/MusicLevel7.ogg", 20.0, 40.0, true},
    {"Music/MusicLevel8.ogg", 20.0, 40.0, true},  {"Music/MusicLevel9.ogg", 20.0, 40.0, true},
    {"Music/MusicLevel10.ogg", 20.0, 40.0, true}, {"Music/MusicLevel11.ogg", 20.0, 40.0, true},
    {"Music/MusicLevel12.ogg", 20.0, 40.0, true},
};

bool IsMusic(const ShippedClip& clip) {
    return std::string_view(clip.path).starts_with("Music/");
}

// Mean square in decibels relative to full scale: a constant 1.0 gives 0 dB, a constant 0.5 gives
// about -6 dB. Pure silence gives minus infinity.
double LevelDecibels(const std::vector<float>& samples) {
    double energy = 0.0;
    for (float sample : samples) energy += static_cast<double>(sample) * sample;
    return 10.0 * std::log10(energy / static_cast<double>(samples.size()));
}

TEST(AudioContentTest, ShippedClipsAreSmallMonoAndSound) {
    for (const ShippedClip& c : ShippedClips) {
        SCOPED_TRACE(c.path);
        const Clip clip = Read(c.path);
        EXPECT_EQ(clip.sampleRate, 22050);
        EXPECT_EQ(clip.channels, 1);
        EXPECT_GE(clip.Seconds(), c.minSeconds);
        EXPECT_LE(clip.Seconds(), c.maxSeconds);
        // Compared by magnitude, so a deepest trough of -0.9 counts as a peak of 0.9.
        const float peak =
            std::abs(*std::max_element(clip.samples.begin(), clip.samples.end(),
                                       [](float a, float b) { return std::abs(a) < std::abs(b); }));
        EXPECT_GT(peak, 0.5f);  // audible, not silence
        EXPECT_LE(peak, 1.0f);  // not clipped
        if (c.loops) {
            EXPECT_TRUE(LoopsCleanly(clip.samples));
        }
    }
}

// Every track is normalised to the same peak, which leaves a sparse track far quieter on average
// than a dense one; the player hears them one level after another, so their levels must match.
TEST(AudioContentTest, MusicTracksAreAboutEquallyLoud) {
    // Measured from the mean, so two tracks may lie up to 4 dB apart and still pass.
    constexpr double MaxDeviationDecibels = 2.0;
    std::vector<std::pair<const char*, double>> levels;
    for (const ShippedClip& c : ShippedClips)
        if (IsMusic(c)) levels.emplace_back(c.path, LevelDecibels(Read(c.path).samples));
    double mean = 0.0;
    for (const auto& [path, level] : levels) mean += level / static_cast<double>(levels.size());
    for (const auto& [path, level] : levels) EXPECT_NEAR(level, mean, MaxDeviationDecibels) << path;
}

}  // namespace
}  // namespace Orbvale::Testing
