#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Orbvale::Testing {
namespace {

struct Clip {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;
    double Seconds() const { return static_cast<double>(samples.size()) / sampleRate; }
};

Clip Read(const std::string& path) {
    const std::filesystem::path file =
        std::filesystem::path(ORBVALE_SOURCE_CONTENT_DIR) / "audio" / path;
    SF_INFO info{};
    const std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> sound(sf_open(file.c_str(), SFM_READ, &info),
                                                            sf_close);
    if (!sound) throw std::runtime_error(file.string() + ": " + sf_strerror(nullptr));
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
    const float typicalLargeStep = steps[steps.size() * 99 / 100];
    return std::abs(samples.front() - samples.back()) <= typicalLargeStep;
}

TEST(AudioContentTest, ShippedClipsAreSmallMonoAndSound) {
    struct Case {
        const char* path;
        double minSeconds, maxSeconds;
        bool loops;
    };
    const Case cases[] = {
        {"Sounds/Count.ogg", 0.1, 1.0, false},       {"Sounds/Go.ogg", 0.1, 1.5, false},
        {"Sounds/GoalTimer.ogg", 2.5, 3.5, false},   {"Sounds/Winner.ogg", 1.0, 4.0, false},
        {"Sounds/Hit.ogg", 0.1, 1.0, false},         {"Sounds/Rolling.ogg", 1.0, 4.0, true},
        {"Sounds/Braking.ogg", 1.0, 4.0, true},      {"Music/MusicLevel1.ogg", 20.0, 40.0, true},
        {"Music/MusicLevel2.ogg", 20.0, 40.0, true}, {"Music/MusicLevel3.ogg", 20.0, 40.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Clip clip = Read(c.path);
        EXPECT_EQ(clip.sampleRate, 22050);
        EXPECT_EQ(clip.channels, 1);
        EXPECT_GE(clip.Seconds(), c.minSeconds);
        EXPECT_LE(clip.Seconds(), c.maxSeconds);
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

}  // namespace
}  // namespace Orbvale::Testing
