/*
 * Keeps one background track going across scenes. Awake indexes the object's audio controls by
 * clip name, PlayTrack picks one of them and starts it, and the remaining operations act on that
 * selected control. The name, position and fade choice live in CurrentMusicTrack, which outlasts
 * the player, so saving the position before a scene ends is what lets the next scene's player
 * resume there.
 */
#include "audio/MusicPlayer.h"

#include "audio/CurrentMusicTrack.h"
#include "data/Levels.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

namespace Orbvale {

void MusicPlayer::Register(Engine::ComponentRegistry& registry) {
    registry.Add<MusicPlayer>("MusicPlayer");
}

void MusicPlayer::Awake() {
    std::map<std::string, AudioControl*, std::less<>> lookup;
    for (AudioControl* control : GetGameObject().GetComponents<AudioControl>()) {
        const std::string name = control->GetTrackName();
        if (!lookup.emplace(name, control).second)
            throw std::runtime_error("two music tracks of \"" + GetGameObject().GetName() +
                                     "\" play the clip \"" + name + "\"");
    }
    // Assigned only after the loop, so a duplicate clip name throws with the member still
    // unchanged.
    trackLookup = std::move(lookup);
}

void MusicPlayer::PlayTrack(const std::string& track, float timeCode) {
    if (track.empty()) return;
    bool continuing = true;
    if (!currentTrack || currentTrack->GetTrackName() != track) {
        AudioControl* selected = Select(track, timeCode);
        if (!selected) return;
        currentTrack = selected;
        // A newly selected control still counts as continuing when the remembered name matches,
        // which is the restarted-level case: the player is new but the track is not.
        continuing = CurrentMusicTrack::CurrentTrackName == track;
    }
    if (continuing) {
        currentTrack->SetTrackTimeFrame(CurrentMusicTrack::TrackTime);
    } else {
        CurrentMusicTrack::CurrentTrackName = track;
        // Read back from the control rather than copied from timeCode, because Select may have
        // fallen back to 0.
        CurrentMusicTrack::TrackTime = currentTrack->GetTrackTimeFrame();
    }
    if (CurrentMusicTrack::SkipFade)
        currentTrack->Play();
    else
        currentTrack->FadeIn(FadeTimeSeconds);
}

// The catalogue's start times are content: one beyond its clip plays the track from its start
// rather than leaving the level without music.
AudioControl* MusicPlayer::Select(const std::string& track, float timeCode) {
    const auto found = trackLookup.find(track);
    if (found == trackLookup.end()) {
        spdlog::error("scene \"{}\": the music player \"{}\" has no track \"{}\"",
                      GetScene().GetName(), GetGameObject().GetName(), track);
        return nullptr;
    }
    AudioControl* control = found->second;
    try {
        control->SetTrackTimeFrame(timeCode);
    } catch (const std::out_of_range& error) {
        spdlog::error("scene \"{}\": track \"{}\" cannot start at {} s ({}); starting at 0",
                      GetScene().GetName(), track, timeCode, error.what());
        control->SetTrackTimeFrame(0.0f);
    }
    return control;
}

void MusicPlayer::PlayTrack() {
    // The remembered track wins over the catalogue, so a level's own track is used only while no
    // name is remembered.
    if (!CurrentMusicTrack::CurrentTrackName.empty()) {
        PlayTrack(CurrentMusicTrack::CurrentTrackName, CurrentMusicTrack::TrackTime);
        return;
    }
    if (const auto level = Levels::Instance().GetLevelInfoData(GetScene().GetName()))
        PlayTrack(level->MusicTrackName, level->MusicTrackStartTime);
}

void MusicPlayer::SaveCurrentTime(bool skipFade) {
    if (!currentTrack) return;
    CurrentMusicTrack::TrackTime = currentTrack->GetTrackTimeFrame();
    CurrentMusicTrack::SkipFade = skipFade;
}

void MusicPlayer::FadeIn() {
    if (currentTrack) currentTrack->FadeIn(FadeTimeSeconds);
}

void MusicPlayer::FadeOut() {
    if (!currentTrack) return;
    currentTrack->FadeOut(FadeTimeSeconds, true);
    // Passing false makes the next PlayTrack fade in again after this fade-out.
    SaveCurrentTime(false);
}

void MusicPlayer::StopTrack() {
    if (currentTrack) currentTrack->Stop();
}

void MusicPlayer::SetVolume() {
    if (currentTrack) currentTrack->SetAudioVolume();
}

}  // namespace Orbvale
