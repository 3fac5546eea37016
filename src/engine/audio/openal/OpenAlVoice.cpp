/*
 * Drives one OpenAL source and asks OpenAL for its state each time, because a sound can end
 * without a call from here. While the source plays or is paused, OpenAL holds the position;
 * otherwise stoppedPosition does. Holding the clip keeps its buffer alive in the device, and
 * holding the device keeps the context alive.
 */
#include "engine/audio/openal/OpenAlVoice.h"

#include "engine/audio/openal/OpenAlDevice.h"

#include <utility>

namespace Engine {

OpenAlVoice::OpenAlVoice(std::shared_ptr<OpenAlDevice> device) : device(std::move(device)) {
    alGenSources(1, &source);
    // Every sound plays at the listener, unattenuated and centred.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
}

OpenAlVoice::~OpenAlVoice() {
    alSourceStop(source);
    // Detaches the buffer so that the device can delete it later.
    alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(1, &source);
}

ALint OpenAlVoice::State() const {
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

void OpenAlVoice::SetClip(std::shared_ptr<const AudioClip> value) {
    Stop();
    // Detached before the old clip is released: BufferFor deletes buffers of expired clips, and
    // OpenAL refuses to delete one still attached to a source.
    alSourcei(source, AL_BUFFER, 0);
    clip = std::move(value);
    const ALuint buffer = clip ? device->BufferFor(clip) : 0;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    hasBuffer = buffer != 0;
}

void OpenAlVoice::SetVolume(float volume) {
    alSourcef(source, AL_GAIN, volume);
}

void OpenAlVoice::SetPitch(float pitch) {
    alSourcef(source, AL_PITCH, pitch);
}

void OpenAlVoice::SetLoop(bool loop) {
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlVoice::Play() {
    if (!hasBuffer) return;
    const ALint state = State();
    // Playing a paused source continues from its offset, so no position is set.
    if (state == AL_PAUSED) {
        alSourcePlay(source);
        return;
    }
    // Playing again restarts from the start; a stopped voice starts where it was put.
    const double start = state == AL_PLAYING ? 0.0 : stoppedPosition;
    alSourcePlay(source);
    // After SetTime(12.5) on a stopped voice, playback jumps to 12.5 s here.
    alSourcef(source, AL_SEC_OFFSET, static_cast<float>(start));
    // Cleared so that GetTime reports 0 once the clip runs out.
    stoppedPosition = 0.0;
}

void OpenAlVoice::Pause() {
    if (State() == AL_PLAYING) alSourcePause(source);
}

void OpenAlVoice::Resume() {
    if (State() == AL_PAUSED) alSourcePlay(source);
}

void OpenAlVoice::Stop() {
    alSourceStop(source);
    alSourceRewind(source);
    stoppedPosition = 0.0;
}

bool OpenAlVoice::IsPlaying() const {
    return State() == AL_PLAYING;
}

double OpenAlVoice::GetTime() const {
    const ALint state = State();
    if (state != AL_PLAYING && state != AL_PAUSED) return stoppedPosition;
    ALfloat seconds = 0.0f;
    alGetSourcef(source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenAlVoice::SetTime(double seconds) {
    const ALint state = State();
    if (state == AL_PLAYING || state == AL_PAUSED)
        alSourcef(source, AL_SEC_OFFSET, static_cast<float>(seconds));
    else
        stoppedPosition = seconds;
}

}  // namespace Engine
