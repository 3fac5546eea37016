#pragma once

#include "audio/AudioState.h"
#include "audio/AudioType.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

#include <string>

namespace Engine {
class ComponentRegistry;
class KeyValueStore;
}  // namespace Engine

namespace Orbvale {

// Plays one engine audio source as a sound effect or as music, scaled by the player's settings,
// with fades. Every sound of the game goes through one. Scene files write
//     "AudioControl": {"sound": "CountSpeaker", "audioType": "Sound"}
// where "sound" names the object whose AudioSource is played.
//
// The source's volume is always settingVolume × baseVolume × volume (see GetBaseVolume), where
// baseVolume is the source's volume as the scene set it and volume is this control's own factor.
// A control without a source, or whose source the scene made silent, ignores volume changes.
class AudioControl : public Engine::Component {
public:
    Engine::AudioSource* sound = nullptr;
    AudioType audioType = AudioType::Sound;

    static void Register(Engine::ComponentRegistry& registry);

    // The player's settings, for the whole process. They start off and at 0; LoadSettings reads
    // the stored ones. Each setter that stores writes its key and saves the store at once.
    static bool GetSoundEnabled();
    // Switching on sets SoundChanged; switching off stops every sound effect of the scene.
    static void SetSoundEnabled(bool value);
    static float GetSoundVolume();
    // 0..1 (std::invalid_argument otherwise); the scene's sound effects take it over at once.
    static void SetSoundVolume(float value);
    static float GetMusicVolume();
    // 0..1 (std::invalid_argument otherwise); the playing track takes it over only through
    // MusicPlayer::SetVolume.
    static void SetMusicVolume(float value);
    static bool GetMusicEnabled();
    // Always stored; starts and stops no music by itself (the settings screen does that).
    static void SetMusicEnabled(bool value);
    // Sound was switched on again: the ball reads and clears it to restart its rolling sound.
    static inline bool SoundChanged = false;
    // Reads the four stored settings: the switches are on unless stored as something other than
    // 1, the volumes default to 1. A stored volume outside 0..1 is logged and clamped.
    static void LoadSettings(const Engine::KeyValueStore& store);
    // Back to the state of start-up: off and silent until the settings are loaded again.
    static void ForgetSettings();

    // Not disabled, and the switch of this control's type is on.
    bool CanPlay() const;
    // The setting's volume × the scene's source volume (0 for a type without a setting).
    float GetBaseVolume() const;
    // Keeps `value` as this control's factor and applies the resulting source volume.
    void SetAudioVolume(float value);
    // Applies the current factor again (after a settings change).
    void SetAudioVolume();
    float GetPitch() const;
    void SetPitch(float value);
    // The clip's name, the key music tracks are chosen by; empty without a clip.
    std::string GetTrackName() const;
    // Playback position in seconds; setting it outside the clip throws std::out_of_range.
    float GetTrackTimeFrame() const;
    void SetTrackTimeFrame(float seconds);
    AudioState GetState() const { return state; }

    // Play, Pause, UnPause, FadeIn and FadeOut do nothing unless CanPlay. Fades change the
    // source volume once per frame by the effective volume × frame time / `time` seconds, so
    // they run between silence and the effective volume in `time`, whatever the settings.
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // Silences the control until Stop makes it stopped again.
    void Disable();
    void FadeIn(float time);
    // Ends paused when `pauseOnDone`, else stopped.
    void FadeOut(float time, bool pauseOnDone);

    void Awake() override;

private:
    Engine::Routine FadeInRoutine(float time);
    Engine::Routine FadeOutRoutine(float time, bool pauseOnDone);
    void StartFadeIn(float time);
    void EndFadeIn();
    void EndFadeOut();
    // The volume change of one frame of a fade over `time` seconds.
    float FadeStep(float time) const;
    // Every control in the active scene of this type.
    static void ForEachInScene(AudioType type, void (*action)(AudioControl&));

    // Source operations that a control without a source skips.
    float SourceVolume() const;
    void SetSourceVolume(float value);
    bool SourcePlaying() const;
    void PlaySource();
    void PauseSource();
    void ResumeSource();
    void StopSource();

    float baseVolume = 0.0f;
    float volume = 1.0f;
    AudioState state = AudioState::Stopped;
    Engine::RoutineHandle fadingIn;
    Engine::RoutineHandle fadingOut;
};

}  // namespace Orbvale
