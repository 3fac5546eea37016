/*
 * Keeps a source's settings itself and mirrors them to a device voice once one exists. Scene
 * fields and game code both go through the setters, which check a value, store it and forward it.
 * Voice() creates the voice on first need and copies the stored settings into it, so settings made
 * earlier are not lost. Disabling stops the voice, and destruction releases it.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioService.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace Engine {

namespace {

float CheckedVolume(float value) {
    // Checked first because clamp would let NaN through. Infinity is refused too, while 1.5
    // becomes 1.
    if (!std::isfinite(value)) throw std::invalid_argument("volume is not a number");
    return std::clamp(value, 0.0f, 1.0f);
}

float CheckedPitch(float value) {
    if (!std::isfinite(value) || value <= 0.0f)
        throw std::invalid_argument("pitch must be above 0, got " + std::to_string(value));
    return value;
}

}  // namespace

void AudioSource::Register(ComponentRegistry& registry) {
    registry.Add<AudioSource>("AudioSource")
        .Field("clip",
               [](AudioSource& source, const nlohmann::json& value, FieldContext&) {
                   if (value.is_null()) return source.SetClip(nullptr);
                   if (!value.is_string()) ThrowExpected("a clip path under audio/", value);
                   try {
                       source.SetClip(AudioService::Of(Runtime::Current())
                                          .LoadClip(value.get_ref<const std::string&>()));
                   } catch (const std::exception& error) {
                       // Turns any load failure, such as a missing file, into a field error with
                       // the same text.
                       throw FieldError(error.what());
                   }
               })
        .Field("volume",
               [](AudioSource& source, const nlohmann::json& value, FieldContext& context) {
                   float volume = 0.0f;
                   FieldKind<float>::Read(value, volume, context);
                   // Stricter than SetVolume: a scene value of 1.5 is an error here, not clamped
                   // to 1.
                   if (volume < 0.0f || volume > 1.0f) ThrowExpected("a volume 0..1", value);
                   source.SetVolume(volume);
               })
        .Field("pitch",
               [](AudioSource& source, const nlohmann::json& value, FieldContext& context) {
                   float pitch = 0.0f;
                   FieldKind<float>::Read(value, pitch, context);
                   // Written as a negation so that NaN fails as well.
                   if (!(pitch > 0.0f)) ThrowExpected("a pitch above 0", value);
                   source.SetPitch(pitch);
               })
        .Field("loop",
               [](AudioSource& source, const nlohmann::json& value, FieldContext& context) {
                   bool loop = false;
                   FieldKind<bool>::Read(value, loop, context);
                   source.SetLoop(loop);
               })
        .Field("playOnAwake", &AudioSource::playOnAwake);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> value) {
    clip = std::move(value);
    if (voice) voice->SetClip(clip);
}

void AudioSource::SetVolume(float value) {
    volume = CheckedVolume(value);
    if (voice) voice->SetVolume(volume);
}

void AudioSource::SetPitch(float value) {
    pitch = CheckedPitch(value);
    if (voice) voice->SetPitch(pitch);
}

void AudioSource::SetLoop(bool value) {
    loop = value;
    if (voice) voice->SetLoop(loop);
}

void AudioSource::Play() {
    Voice().Play();
}
void AudioSource::Pause() {
    Voice().Pause();
}
void AudioSource::UnPause() {
    Voice().Resume();
}
void AudioSource::Stop() {
    Voice().Stop();
}
bool AudioSource::IsPlaying() const {
    // Queries create no voice: a source that was never used is simply not playing and stands at 0.
    return voice && voice->IsPlaying();
}

float AudioSource::GetTime() const {
    return voice ? static_cast<float>(voice->GetTime()) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    // Without a clip the length is 0, so 0 is the only position accepted.
    const double length = clip ? clip->GetLength() : 0.0;
    if (!std::isfinite(seconds) || seconds < 0.0f || seconds > length)
        throw std::out_of_range("playback position " + std::to_string(seconds) +
                                " s is outside the clip (" + std::to_string(length) + " s)");
    // Creates the voice if needed, so a position set before the first Play is held there.
    Voice().SetTime(seconds);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    // A full stop, not a pause: when enabled again with playOnAwake, the sound begins at the
    // start.
    if (voice) voice->Stop();
}

void AudioSource::OnDestroy() {
    voice.reset();
}

AudioVoice& AudioSource::Voice() {
    if (!voice) {
        voice = AudioService::Of(GetRuntime()).GetDevice().CreateVoice();
        // The clip and settings must all be copied here, since setters called before this point
        // had no voice to forward to.
        voice->SetClip(clip);
        voice->SetVolume(volume);
        voice->SetPitch(pitch);
        voice->SetLoop(loop);
    }
    return *voice;
}

}  // namespace Engine
