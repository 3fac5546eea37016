/*
 * Holds the player's four audio settings for the whole process and keeps them in step with the
 * key-value store. Loading fills the values in memory without touching the scene. The setters
 * change memory first, then the scene where the setting acts at once, and the store last.
 */
#include "audio/AudioControl.h"
#include "engine/core/Runtime.h"
#include "engine/store/KeyValueStore.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace Orbvale {
namespace {

// These names are the stored format; renaming one would make players' saved choices fall back to
// the defaults.
constexpr const char* SoundEnabledKey = "SoundEnabled";
constexpr const char* MusicEnabledKey = "MusicEnabled";
constexpr const char* SoundVolumeKey = "SoundVolume";
constexpr const char* MusicVolumeKey = "MusicVolume";

// The process-wide settings; off and silent until they are loaded.
struct Settings {
    bool soundEnabled = false;
    float soundVolume = 0.0f;
    float musicVolume = 0.0f;
    bool musicEnabled = false;
};

Settings& Current() {
    // Created on first use, so it does not depend on the order in which other statics are
    // initialised.
    static Settings settings;
    return settings;
}

void StoreInt(const char* key, int value) {
    Engine::KeyValueStore& store = Engine::KeyValueStore::Instance();
    store.SetInt(key, value);
    store.Save();
}

void StoreFloat(const char* key, float value) {
    Engine::KeyValueStore& store = Engine::KeyValueStore::Instance();
    store.SetFloat(key, value);
    store.Save();
}

float CheckedVolume(float value, const char* what) {
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(value >= 0.0f && value <= 1.0f))
        throw std::invalid_argument(std::string(what) + " must be within 0..1, got " +
                                    std::to_string(value));
    return value;
}

float LoadVolume(const Engine::KeyValueStore& store, const char* key) {
    // A key that was never stored counts as full volume.
    const float stored = store.GetFloat(key, 1.0f);
    // A stored 1.5 becomes 1 and a stored -0.2 becomes 0. The corrected value is not written back,
    // so the warning returns at each load until a new volume is set.
    const float volume = std::clamp(stored, 0.0f, 1.0f);
    if (volume != stored)
        spdlog::warn("stored \"{}\" = {} is outside 0..1; using {}", key, stored, volume);
    return volume;
}

}  // namespace

bool AudioControl::GetSoundEnabled() {
    return Current().soundEnabled;
}

// The scene is brought in line before the value is stored, so that a store that cannot write
// (a full disk, say) fails the store only and not the switch.
void AudioControl::SetSoundEnabled(bool value) {
    // Setting the same value again neither writes the store nor raises SoundChanged.
    if (value == Current().soundEnabled) return;
    // Must change before the controls are stopped: from here on CanPlay refuses, so nothing can
    // start a sound effect again in between.
    Current().soundEnabled = value;
    if (value)
        SoundChanged = true;
    else
        ForEachInScene(AudioType::Sound, [](AudioControl& control) { control.Stop(); });
    StoreInt(SoundEnabledKey, value ? 1 : 0);
}

float AudioControl::GetSoundVolume() {
    return Current().soundVolume;
}

void AudioControl::SetSoundVolume(float value) {
    // The check throws before anything is changed, so a bad value leaves memory, scene and store
    // as they were.
    if (CheckedVolume(value, SoundVolumeKey) == Current().soundVolume) return;
    Current().soundVolume = value;
    // Each control applies its own factor again to the new setting. One in the middle of a fade
    // jumps to its full level.
    ForEachInScene(AudioType::Sound, [](AudioControl& control) { control.SetAudioVolume(); });
    StoreFloat(SoundVolumeKey, value);
}

float AudioControl::GetMusicVolume() {
    return Current().musicVolume;
}

void AudioControl::SetMusicVolume(float value) {
    if (CheckedVolume(value, MusicVolumeKey) == Current().musicVolume) return;
    Current().musicVolume = value;
    StoreFloat(MusicVolumeKey, value);
}

bool AudioControl::GetMusicEnabled() {
    return Current().musicEnabled;
}

void AudioControl::SetMusicEnabled(bool value) {
    Current().musicEnabled = value;
    StoreInt(MusicEnabledKey, value ? 1 : 0);
}

void AudioControl::ForgetSettings() {
    // Only memory is reset; the stored values stay and come back with the next load.
    Current() = Settings{};
    SoundChanged = false;
}

void AudioControl::LoadSettings(const Engine::KeyValueStore& store) {
    Settings& settings = Current();
    // Values go straight into memory, not through the setters, which would write them back to the
    // store. Sources already playing keep their volume until it is applied again.
    settings.musicEnabled = store.GetInt(MusicEnabledKey, 1) == 1;
    settings.soundEnabled = store.GetInt(SoundEnabledKey, 1) == 1;
    settings.soundVolume = LoadVolume(store, SoundVolumeKey);
    settings.musicVolume = LoadVolume(store, MusicVolumeKey);
}

// Needs a current runtime with an active scene. The action is a plain function pointer, so a
// lambda passed here cannot capture anything.
void AudioControl::ForEachInScene(AudioType type, void (*action)(AudioControl&)) {
    for (AudioControl* control :
         Engine::Runtime::Current().GetActiveScene().FindObjectsOfType<AudioControl>(true))
        if (control->audioType == type) action(*control);
}

}  // namespace Orbvale
