/*
 * Drives audio sources and clip loading through the runtime, frame by frame, with the null device
 * in place of real output. The fixture builds a content folder with a real WAV file, and
 * LoadSpeaker writes a scene file around given JSON fields and loads it, so the settings pass
 * through the scene loader. After that the cases call the source directly, let RunFrames move the
 * time on and compare position and playing state. The clip lasts one second, which makes positions
 * in seconds easy to follow.
 */
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoadError.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace Engine::Testing {
namespace {

// A content folder of its own with one second of stereo sound at audio/Music/Theme.wav, and a
// runtime over it with the null audio device.
class AudioTest : public ::testing::Test {
protected:
    // The folder has to exist before the runtime is built over it; the members are declared in
    // that order, and C++ initialises them so. The files inside follow in the body, before a scene
    // or clip is asked for.
    AudioTest() : folder(MakeFolder()), runtime(RuntimeOptions{folder, std::nullopt}) {
        std::filesystem::create_directories(folder / "audio" / "Music");
        std::filesystem::create_directories(folder / "scenes");
        // 8000 frames at 8000 Hz give the one second that the positions below count on.
        WriteSound(folder / "audio" / "Music" / "Theme.wav", 8000, 2, 8000);
        std::ofstream(folder / "audio" / "notes.wav") << "not a sound";
        InstallAudio(runtime, std::make_shared<NullAudioDevice>());
    }
    ~AudioTest() override { std::filesystem::remove_all(folder); }

    static std::filesystem::path MakeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orbvale-audio-XXXXXX");
        // mkdtemp replaces the six X in the string itself, so the pattern has to be writable and
        // holds the real path afterwards.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        return pattern;
    }
    static void WriteSound(const std::filesystem::path& file, int sampleRate, int channels,
                           int frames) {
        SF_INFO info{};
        info.samplerate = sampleRate;
        info.channels = channels;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* sound = sf_open(file.c_str(), SFM_WRITE, &info);
        ASSERT_NE(sound, nullptr) << sf_strerror(nullptr);
        // Stereo samples are interleaved, so 8000 frames take 16000 shorts, while sf_writef_short
        // counts in frames.
        const std::vector<short> silence(static_cast<std::size_t>(frames * channels), 0);
        sf_writef_short(sound, silence.data(), frames);
        sf_close(sound);
    }

    // Loads a scene whose one object "Speaker" carries this AudioSource (JSON fields).
    void LoadSpeaker(const std::string& fields) {
        std::ofstream(folder / "scenes" / "Room.json")
            << R"({"objects": [{"name": "Speaker", "components": [{"type": "AudioSource")"
            << (fields.empty() ? "" : ", ") << fields << "}]}]}";
        runtime.LoadSceneNow("Room");
    }
    AudioSource& Speaker() {
        return *runtime.GetActiveScene()
                    .FindObjectIncludingInactive("Speaker")
                    ->GetComponent<AudioSource>();
    }
    // Ten frames of the default 0.1 seconds play the clip through once at pitch 1.
    void RunFrames(int count, double seconds = 0.1) {
        for (int i = 0; i < count; ++i) runtime.RunFrame(seconds);
    }

    std::filesystem::path folder;
    Runtime runtime;
};

TEST_F(AudioTest, PositionAdvancesWithRealTimeAndPitch) {
    LoadSpeaker(R"("clip": "Music/Theme.wav")");
    AudioSource& source = Speaker();
    struct Step {
        const char* what;
        std::function<void()> act;
        int frames;
        float position;
        bool playing;
    };
    // The steps share one source and build on each other, so a new row shifts the rows after it.
    // While playing, the position grows by frames times 0.1 times pitch: 0.3 after three frames,
    // 0.4 after one more, then 0.6 at pitch 2. The time scale stays 0 from the third row on.
    const Step steps[] = {
        {"not started", [] {}, 2, 0.0f, false},
        {"playing", [&] { source.Play(); }, 3, 0.3f, true},
        {"the game paused: sound goes on", [&] { runtime.GetTime().SetTimeScale(0.0f); }, 1, 0.4f,
         true},
        {"twice as fast", [&] { source.SetPitch(2.0f); }, 1, 0.6f, true},
        {"paused holds the position", [&] { source.Pause(); }, 2, 0.6f, false},
        {"resumed goes on from there", [&] { source.UnPause(); }, 1, 0.8f, true},
        {"resuming a playing source changes nothing", [&] { source.UnPause(); }, 0, 0.8f, true},
        {"stopped rewinds", [&] { source.Stop(); }, 2, 0.0f, false},
        {"resuming a stopped source does not start it", [&] { source.UnPause(); }, 1, 0.0f, false},
        {"a set position is where play starts",
         [&] {
             source.SetTime(0.25f);
             source.SetPitch(1.0f);
             source.Play();
         },
         1, 0.35f, true},
        {"play while playing starts over", [&] { source.Play(); }, 1, 0.1f, true},
    };
    for (const Step& step : steps) {
        step.act();
        RunFrames(step.frames);
        EXPECT_NEAR(source.GetTime(), step.position, 1e-4f) << step.what;
        EXPECT_EQ(source.IsPlaying(), step.playing) << step.what;
    }
}

TEST_F(AudioTest, EndOfTheClipStopsOrWraps) {
    LoadSpeaker(R"("clip": "Music/Theme.wav")");
    AudioSource& source = Speaker();
    source.SetTime(0.9f);
    source.Play();
    // 0.9 plus two frames of 0.1 passes the end at 1.0: without looping the source stops and goes
    // back to 0, while with looping, below, 1.1 wraps to 0.1.
    RunFrames(2);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.GetTime(), 0.0f);

    source.SetLoop(true);
    source.SetTime(0.9f);
    source.Play();
    RunFrames(2);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.GetTime(), 0.1f, 1e-4f);
    RunFrames(25);  // many times round a short clip at a high pitch
    source.SetPitch(3.0f);
    RunFrames(25);
    EXPECT_TRUE(source.IsPlaying());
    // Starting from 0.1, 25 frames add 2.5 seconds at pitch 1 and 25 more add 7.5 at pitch 3; 10.1
    // modulo the length is 0.1 again. The wider tolerance leaves room for rounding over fifty
    // frames.
    EXPECT_NEAR(source.GetTime(), std::fmod(0.1f + 2.5f + 7.5f, 1.0f), 1e-3f);
}

TEST_F(AudioTest, SourcesRefuseValuesNoDeviceCouldPlay) {
    LoadSpeaker(R"("clip": "Music/Theme.wav", "volume": 0.5)");
    AudioSource& source = Speaker();
    // Volumes outside 0 to 1 are clamped, while NaN, which has no nearest bound, throws.
    source.SetVolume(1.5f);
    EXPECT_FLOAT_EQ(source.GetVolume(), 1.0f);
    source.SetVolume(-0.5f);
    EXPECT_FLOAT_EQ(source.GetVolume(), 0.0f);
    EXPECT_THROW(source.SetVolume(std::nanf("")), std::invalid_argument);
    EXPECT_THROW(source.SetPitch(0.0f), std::invalid_argument);
    // A refused pitch leaves the old one in place; the refused times below likewise leave 0.5.
    EXPECT_FLOAT_EQ(source.GetPitch(), 1.0f);

    source.SetTime(0.5f);
    for (float outside : {-0.1f, 1.01f, std::nanf("")})
        EXPECT_THROW(source.SetTime(outside), std::out_of_range) << outside;
    EXPECT_FLOAT_EQ(source.GetTime(), 0.5f);

    source.SetClip(nullptr);
    source.Play();
    RunFrames(1);
    EXPECT_FALSE(source.IsPlaying()) << "nothing to play";
}

TEST_F(AudioTest, PlayOnAwakeStartsWithTheSceneAndDisablingStops) {
    LoadSpeaker(R"("clip": "Music/Theme.wav", "playOnAwake": true, "loop": true)");
    AudioSource& source = Speaker();
    RunFrames(2);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.GetTime(), 0.2f, 1e-4f);

    // Checked without running a frame: the source stops as soon as its object is deactivated.
    source.GetGameObject().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    source.GetGameObject().SetActive(true);
    RunFrames(1);
    // The one frame since then accounts for 0.1; a position kept from before would give 0.3.
    EXPECT_NEAR(source.GetTime(), 0.1f, 1e-4f) << "enabled again, it plays from the start";
}

TEST_F(AudioTest, ClipsAreReadOnceWithTheirLength) {
    AudioService& audio = AudioService::Of(runtime);
    const auto clip = audio.LoadClip("Music/Theme.wav");
    EXPECT_EQ(clip->GetName(), "Theme");
    EXPECT_DOUBLE_EQ(clip->GetLength(), 1.0);
    EXPECT_EQ(clip->GetSampleRate(), 8000);
    EXPECT_EQ(clip->GetChannels(), 2);
    // A second request for the path returns the same shared clip, compared by pointer.
    EXPECT_EQ(audio.LoadClip("Music/Theme.wav"), clip);
}

TEST_F(AudioTest, BadClipsInSceneFilesNameTheFieldAndTheFile) {
    struct Case {
        const char* fields;
        const char* message;
    };
    const Case cases[] = {
        {R"("clip": "Music/Missing.wav")", "audio/Music/Missing.wav"},
        {R"("clip": "notes.wav")", "audio/notes.wav"},
        {R"("clip": "../scenes/Room.json")", "leaves the content folder"},
        {R"("clip": 3)", "expected a clip path"},
        {R"("volume": 1.5)", "field \"volume\": expected a volume 0..1"},
        {R"("pitch": 0)", "field \"pitch\": expected a pitch above 0"},
    };
    for (const Case& c : cases) {
        try {
            LoadSpeaker(c.fields);
            // ADD_FAILURE only records and does not throw, so the loop goes on with the next case.
            ADD_FAILURE() << "loaded " << c.fields;
        } catch (const SceneLoadError& error) {
            const std::string message = error.what();
            // The message has to lead to the scene object as well as to the field or file at
            // fault.
            EXPECT_NE(message.find("object \"Speaker\""), std::string::npos) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace Engine::Testing
