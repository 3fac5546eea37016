/*
 * Tests the sound and music settings held statically by AudioControl, from setter to store file
 * and back, and their effect on live sources. The fixture loads one scene with three sources and a
 * control over each: two of type Sound, one of type Music. Tests act through the controls and look
 * at the sources. Settings are shared by the whole process, so each test relies on the base
 * fixture having reset them.
 */
#include "AudioSceneTest.h"
#include "audio/AudioControl.h"
#include "engine/platform/Device.h"
#include "engine/store/KeyValueStore.h"

#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

namespace Orbvale::Testing {
namespace {

class AudioSettingsTest : public AudioSceneTest {
protected:
    // The sources have volumes 0.5, 1.0 and 0.8, so a setting that scales them can be told from
    // one that replaces them. Each control names its source object in "sound".
    AudioSettingsTest() {
        LoadScene("Settings", {SourceObject("RollingSource", "Sounds/Rolling.ogg", 0.5f, true),
                               SourceObject("HitSource", "Sounds/Hit.ogg", 1.0f, false),
                               SourceObject("MusicSource", "Music/MusicLevel3.ogg", 0.8f, true),
                               R"({"name": "Rolling", "components": [{"type": "AudioControl",
                       "sound": "RollingSource", "audioType": "Sound"}]})",
                               R"({"name": "Hit", "components": [{"type": "AudioControl",
                       "sound": "HitSource", "audioType": "Sound"}]})",
                               R"({"name": "Music", "components": [{"type": "AudioControl",
                       "sound": "MusicSource", "audioType": "Music"}]})"});
    }
    bool Sounding(const std::string& source) {
        return Find<Engine::AudioSource>(source).IsPlaying();
    }
    // What another process would read: the store's file, not this process's store object.
    static Engine::KeyValueStore StoreOnDisk() {
        // Opens a second store on the same file, so a value that was set but not yet written out
        // would be missing here.
        return Engine::KeyValueStore(Engine::Device::DataFolder() / "store.sqlite3");
    }
};

TEST_F(AudioSettingsTest, EverySettingIsSavedAtOnceAndReadBack) {
    AudioControl::SetSoundEnabled(false);
    AudioControl::SetMusicEnabled(false);
    AudioControl::SetSoundVolume(0.25f);
    AudioControl::SetMusicVolume(0.75f);
    {
        const Engine::KeyValueStore disk = StoreOnDisk();
        // The default of -1 is no legal setting, so a key that was never written fails the check
        // instead of passing as off.
        EXPECT_EQ(disk.GetInt("SoundEnabled", -1), 0);
        EXPECT_EQ(disk.GetInt("MusicEnabled", -1), 0);
        EXPECT_EQ(disk.GetFloat("SoundVolume", -1.0f), 0.25f);
        EXPECT_EQ(disk.GetFloat("MusicVolume", -1.0f), 0.75f);
    }
    // These calls save too, so the freshly opened store below gives both switches as on and still
    // the volumes set earlier.
    AudioControl::SetSoundEnabled(true);
    AudioControl::SetMusicEnabled(true);

    AudioControl::LoadSettings(StoreOnDisk());
    EXPECT_TRUE(AudioControl::GetSoundEnabled());
    EXPECT_TRUE(AudioControl::GetMusicEnabled());
    EXPECT_EQ(AudioControl::GetSoundVolume(), 0.25f);
    EXPECT_EQ(AudioControl::GetMusicVolume(), 0.75f);
}

TEST_F(AudioSettingsTest, LoadingReadsTheStoredForms) {
    struct Case {
        const char* what;
        std::optional<int> enabled;  // none: not stored
        std::optional<float> volume;
        bool expectEnabled;
        float expectVolume;
    };
    // Each row is written to both the sound and the music keys. Stored volumes are clamped on
    // loading, 3.0 to 1 and -0.5 to 0, whereas the setters throw for such values.
    const std::vector<Case> cases = {
        {"nothing stored", std::nullopt, std::nullopt, true, 1.0f},
        {"stored off", 0, 0.0f, false, 0.0f},
        {"stored on", 1, 0.4f, true, 0.4f},
        {"only exactly 1 is on", 2, 0.4f, false, 0.4f},
        {"volume above range", 1, 3.0f, true, 1.0f},
        {"volume below range", 1, -0.5f, true, 0.0f},
    };
    Engine::KeyValueStore& store = Engine::KeyValueStore::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a row that stores nothing would read what the row before it left behind.
        store.DeleteAll();
        for (const char* key : {"SoundEnabled", "MusicEnabled"})
            if (c.enabled) store.SetInt(key, *c.enabled);
        for (const char* key : {"SoundVolume", "MusicVolume"})
            if (c.volume) store.SetFloat(key, *c.volume);
        AudioControl::LoadSettings(store);
        EXPECT_EQ(AudioControl::GetSoundEnabled(), c.expectEnabled);
        EXPECT_EQ(AudioControl::GetMusicEnabled(), c.expectEnabled);
        EXPECT_EQ(AudioControl::GetSoundVolume(), c.expectVolume);
        EXPECT_EQ(AudioControl::GetMusicVolume(), c.expectVolume);
    }
}

TEST_F(AudioSettingsTest, SwitchingSoundOffStopsEverySoundEffectButNotTheMusic) {
    for (const char* control : {"Rolling", "Hit", "Music"}) Find<AudioControl>(control).Play();
    AudioControl::SetSoundEnabled(false);
    EXPECT_FALSE(Sounding("RollingSource"));
    EXPECT_FALSE(Sounding("HitSource"));
    EXPECT_TRUE(Sounding("MusicSource"));
    // The flag reports sound coming back on, so switching off leaves it false.
    EXPECT_FALSE(AudioControl::SoundChanged);

    // Asking for a sound while sound is off must not start the source.
    Find<AudioControl>("Hit").Play();
    EXPECT_FALSE(Sounding("HitSource"));

    // Switching on raises the flag but the hit sound is played again by an explicit call.
    AudioControl::SetSoundEnabled(true);
    EXPECT_TRUE(AudioControl::SoundChanged);
    Find<AudioControl>("Hit").Play();
    EXPECT_TRUE(Sounding("HitSource"));
}

TEST_F(AudioSettingsTest, SoundVolumeAppliesAtOnceMusicVolumeOnlyWhenAskedFor) {
    for (const char* control : {"Rolling", "Music"}) Find<AudioControl>(control).Play();
    Find<AudioControl>("Rolling").SetAudioVolume(0.5f);  // as the ball does for its speed
    AudioControl::SetSoundVolume(0.5f);
    AudioControl::SetMusicVolume(0.5f);
    // Three factors multiply: the source's own 0.5, the control's 0.5 and the sound setting's 0.5,
    // giving 0.125.
    EXPECT_FLOAT_EQ(Find<Engine::AudioSource>("RollingSource").GetVolume(), 0.5f * 0.5f * 0.5f);
    EXPECT_FLOAT_EQ(Find<Engine::AudioSource>("MusicSource").GetVolume(), 0.8f);
    // Called without an argument, it applies the current music setting to the source's own volume:
    // 0.8 * 0.5 = 0.4.
    Find<AudioControl>("Music").SetAudioVolume();
    EXPECT_FLOAT_EQ(Find<Engine::AudioSource>("MusicSource").GetVolume(), 0.4f);
}

TEST_F(AudioSettingsTest, AVolumeOutsideItsRangeIsRefusedAndChangesNothing) {
    // NaN compares false with both bounds, so a check for "below 0 or above 1" alone would let it
    // through.
    for (float bad : {-0.1f, 1.5f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_THROW(AudioControl::SetSoundVolume(bad), std::invalid_argument);
        EXPECT_THROW(AudioControl::SetMusicVolume(bad), std::invalid_argument);
    }
    EXPECT_EQ(AudioControl::GetSoundVolume(), 1.0f);
    EXPECT_EQ(AudioControl::GetMusicVolume(), 1.0f);
    // The fixture emptied the store, so a missing key shows that the refusal came before anything
    // was saved.
    EXPECT_FALSE(StoreOnDisk().HasKey("SoundVolume"));
}

}  // namespace
}  // namespace Orbvale::Testing
