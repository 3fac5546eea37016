/*
 * Drives one audio source through a small state machine of stopped, paused, playing, fading and
 * disabled. Public calls check the state, act on the source and set the next state, while fades
 * run as routines that change the volume frame by frame and set the state themselves. Hence a call
 * that cuts across a fade must end its routine first, or the routine would go on changing volume
 * and state. Awake has to run before volumes take effect, since it reads the scene's volume that
 * all later ones are scaled from.
 */
#include "audio/AudioControl.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace Orbvale {

void AudioControl::Register(Engine::ComponentRegistry& registry) {
    registry.Add<AudioControl>("AudioControl")
        .Field("sound", &AudioControl::sound)
        .Field(
            "audioType", &AudioControl::audioType,
            Engine::EnumNames<AudioType>{{"Sound", AudioType::Sound}, {"Music", AudioType::Music}});
}

void AudioControl::Awake() {
    // Read once, before this class first writes to the source; afterwards the scene's own value
    // can no longer be read back from it.
    baseVolume = sound ? sound->GetVolume() : 0.0f;
}

bool AudioControl::CanPlay() const {
    if (state == AudioState::Disabled) return false;
    return audioType == AudioType::Music ? GetMusicEnabled() : GetSoundEnabled();
}

float AudioControl::GetBaseVolume() const {
    // A sound setting of 0.5 and a scene volume of 0.8 give 0.4.
    switch (audioType) {
        case AudioType::Sound:
            return GetSoundVolume() * baseVolume;
        case AudioType::Music:
            return GetMusicVolume() * baseVolume;
    }
    return 0.0f;
}

void AudioControl::SetAudioVolume(float value) {
    volume = value;
    // The factor is kept even when nothing is applied. Before Awake the base volume is still 0,
    // and writing then would silence the source and make Awake read that 0.
    if (sound && baseVolume != 0.0f) sound->SetVolume(GetBaseVolume() * volume);
}

void AudioControl::SetAudioVolume() {
    SetAudioVolume(volume);
}

float AudioControl::GetPitch() const {
    return sound ? sound->GetPitch() : 1.0f;
}

void AudioControl::SetPitch(float value) {
    if (sound) sound->SetPitch(value);
}

std::string AudioControl::GetTrackName() const {
    return sound && sound->GetClip() ? sound->GetClip()->GetName() : std::string();
}

float AudioControl::GetTrackTimeFrame() const {
    return sound ? sound->GetTime() : 0.0f;
}

void AudioControl::SetTrackTimeFrame(float seconds) {
    if (sound) sound->SetTime(seconds);
}

void AudioControl::Play() {
    if (!CanPlay()) return;
    // Settings may have changed since the last start, and a requested fade-in may have set the
    // source to 0.
    SetAudioVolume();
    switch (state) {
        case AudioState::Stopped:
            PlaySource();
            break;
        case AudioState::Paused:
            ResumeSource();
            break;
        case AudioState::Playing:
            // Nothing reports the end of a clip, so the state can still say playing after the
            // sound has run out. Such a clip starts again; one still sounding is left alone.
            if (!SourcePlaying()) PlaySource();
            break;
        case AudioState::FadingIn:
            // The volume was raised to its full level above, so the fade finds its target reached
            // on the next frame and sets the playing state itself.
            return;
        case AudioState::FadingOut:
            // Left running, the fade-out would go on to pause or stop the source that Play has
            // just made loud again.
            EndFadeOut();
            break;
        case AudioState::Disabled:
            return;
    }
    state = AudioState::Playing;
}

void AudioControl::Pause() {
    if (!CanPlay()) return;
    switch (state) {
        case AudioState::Playing:
            // A clip that ended by itself becomes stopped, so that a later UnPause does not try to
            // resume it.
            if (SourcePlaying()) {
                PauseSource();
                state = AudioState::Paused;
            } else {
                state = AudioState::Stopped;
            }
            return;
        case AudioState::FadingIn:
        case AudioState::FadingOut:
            // The source is paused before its volume is restored, so the jump back to full level
            // is not heard. This is also the way a fade-out with pauseOnDone ends. Unlike a pause
            // from playing, it resets the control's factor to 1.
            PauseSource();
            EndFadeIn();
            EndFadeOut();
            state = AudioState::Paused;
            SetAudioVolume(1.0f);
            return;
        case AudioState::Stopped:
        case AudioState::Paused:
            EndFadeIn();  // one asked for in this frame, see Stop
            return;
        case AudioState::Disabled:
            return;
    }
}

void AudioControl::UnPause() {
    if (!CanPlay()) return;
    switch (state) {
        case AudioState::Paused:
            ResumeSource();
            state = AudioState::Playing;
            return;
        case AudioState::FadingIn:
            EndFadeIn();
            SetAudioVolume();
            StopSource();
            // Play returns early while the state is fading in; as stopped, it starts the clip from
            // the beginning at full volume.
            state = AudioState::Stopped;
            Play();
            return;
        case AudioState::FadingOut:
            EndFadeOut();
            SetAudioVolume();
            StopSource();
            state = AudioState::Stopped;
            return;
        case AudioState::Stopped:
        case AudioState::Playing:
        case AudioState::Disabled:
            return;
    }
}

// Does not ask CanPlay: switching sound off changes the setting first and then calls this on each
// control, which would otherwise refuse to stop. It is also the way out of the disabled state.
void AudioControl::Stop() {
    // A fade-in asked for in this frame has not changed the state yet; it must not start the
    // source once the control is stopped.
    EndFadeIn();
    EndFadeOut();
    if (state == AudioState::Stopped) return;
    StopSource();
    // A fade may have left the source quieter; the next start should not inherit that.
    SetAudioVolume();
    state = AudioState::Stopped;
}

void AudioControl::Disable() {
    EndFadeIn();
    EndFadeOut();
    if (state != AudioState::Stopped && state != AudioState::Disabled) {
        StopSource();
        SetAudioVolume();
    }
    state = AudioState::Disabled;
}

void AudioControl::FadeIn(float time) {
    if (!CanPlay()) return;
    switch (state) {
        case AudioState::Stopped:
        case AudioState::Paused:
            // Silenced now because the routine starts the source only a frame later.
            SetSourceVolume(0.0f);
            StartFadeIn(time);
            return;
        case AudioState::FadingOut:
            // The volume is not reset here, so the new fade rises from where the old one stopped.
            // From 0.1 towards 0.4 it needs three quarters of the given time.
            EndFadeOut();
            StartFadeIn(time);
            // The source is playing already; a FadeOut later in this frame must turn this fade
            // back, not find a fade-out that no longer runs.
            state = AudioState::FadingIn;
            return;
        case AudioState::Playing:
        case AudioState::FadingIn:
        case AudioState::Disabled:
            return;
    }
}

void AudioControl::FadeOut(float time, bool pauseOnDone) {
    if (!CanPlay()) return;
    switch (state) {
        case AudioState::Playing:
        case AudioState::FadingIn:
            // A fade-in would otherwise keep raising the volume that the fade-out lowers.
            EndFadeIn();
            fadingOut = StartRoutine(FadeOutRoutine(time, pauseOnDone));
            return;
        case AudioState::Stopped:
        case AudioState::Paused:
        case AudioState::FadingOut:
        case AudioState::Disabled:
            return;
    }
}

void AudioControl::StartFadeIn(float time) {
    EndFadeIn();  // two fade-ins at once would rise twice as fast
    fadingIn = StartRoutine(FadeInRoutine(time));
}

void AudioControl::EndFadeIn() {
    StopRoutine(fadingIn);
}

void AudioControl::EndFadeOut() {
    StopRoutine(fadingOut);
}

float AudioControl::FadeStep(float time) const {
    const float target = volume * GetBaseVolume();
    // The negated test also catches NaN. The whole volume then changes in a single step.
    if (!(time > 0.0f)) return target;
    // With a target of 0.4, a frame of 0.02 s and a fade of 2 s, each step is 0.004, so 100 frames
    // cover the whole range.
    return target * GetTime().GetDeltaTime() / time;
}

Engine::Routine AudioControl::FadeInRoutine(float time) {
    co_await Engine::NextFrame{};
    // The state is read after the wait, so a paused source resumes where it was and a stopped one
    // starts anew. Coming from a fade-out it is neither, and the source just plays on.
    if (state == AudioState::Paused)
        ResumeSource();
    else if (state == AudioState::Stopped)
        PlaySource();
    state = AudioState::FadingIn;
    for (;;) {
        // Computed anew on each pass, so a setting changed during the fade moves its goal.
        const float target = volume * GetBaseVolume();
        if (SourceVolume() >= target) break;
        // Stopping at the target exactly: the last step would otherwise leave the source
        // louder than the settings allow.
        SetSourceVolume(std::min(target, SourceVolume() + FadeStep(time)));
        co_await Engine::NextFrame{};
    }
    state = AudioState::Playing;
}

Engine::Routine AudioControl::FadeOutRoutine(float time, bool pauseOnDone) {
    state = AudioState::FadingOut;
    for (;;) {
        const float step = FadeStep(time);
        // With nothing to take away (settings at 0) the fade would never end.
        if (SourceVolume() <= 0.0f || step <= 0.0f) break;
        SetSourceVolume(SourceVolume() - step);
        co_await Engine::NextFrame{};
    }
    SetSourceVolume(0.0f);
    // Either call silences the source and then restores its volume, so the next start is audible.
    if (pauseOnDone)
        Pause();
    else
        Stop();
}

float AudioControl::SourceVolume() const {
    return sound ? sound->GetVolume() : 0.0f;
}

// Writes the value as it is and leaves the control's factor alone, which fades rely on as the
// level to reach or return to.
void AudioControl::SetSourceVolume(float value) {
    if (sound && baseVolume != 0.0f) sound->SetVolume(value);
}

bool AudioControl::SourcePlaying() const {
    return sound && sound->IsPlaying();
}

void AudioControl::PlaySource() {
    if (sound) sound->Play();
}

void AudioControl::PauseSource() {
    if (sound) sound->Pause();
}

void AudioControl::ResumeSource() {
    if (sound) sound->UnPause();
}

void AudioControl::StopSource() {
    if (sound) sound->Stop();
}

}  // namespace Orbvale
