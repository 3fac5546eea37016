/*
 * Turns button, toggle and slider events into scene changes, pausing and stored settings. Awake
 * loads the audio settings and Start shows them on the controls, after which the change handlers
 * write the user's choices back. Most scene buttons go through LeaveTo, which restores normal time
 * first, because OpenMenu freezes it. The next-level button instead runs a routine that waits
 * while a record is being saved.
 */
#include "ui/MenuController.h"

#include "audio/AudioControl.h"
#include "audio/MusicPlayer.h"
#include "ball/BallController.h"
#include "data/CurrentPlayer.h"
#include "data/Levels.h"
#include "engine/core/Runtime.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "run/GameRun.h"
#include "run/SceneNames.h"
#include "run/SharedGameData.h"
#include "ui/PopulatePlayLevels.h"

#include <spdlog/spdlog.h>

#include <cmath>

namespace Orbvale {

// The strings are the names under which scene files refer to these members, so renaming one here
// means changing the scenes that use it.
void MenuController::Register(Engine::ComponentRegistry& registry) {
    registry.Add<MenuController>("MenuController")
        .Field("menuPanel", &MenuController::menuPanel)
        .Field("soundsToggle", &MenuController::soundsToggle)
        .Field("musicToggle", &MenuController::musicToggle)
        .Field("soundsSlider", &MenuController::soundsSlider)
        .Field("musicSlider", &MenuController::musicSlider)
        .Field("soundVolumeLabel", &MenuController::soundVolumeLabel)
        .Field("musicVolumeLabel", &MenuController::musicVolumeLabel)
        .Field("frameRateToggleObject", &MenuController::frameRateToggleObject)
        .Method("OpenMenu", &MenuController::OpenMenu)
        .Method("PlayButton", &MenuController::PlayButton)
        .Method("ResetButton", &MenuController::ResetButton)
        .Method("NextLevelButton", &MenuController::NextLevelButton)
        .Method("OpenLocalViewLevels", &MenuController::OpenLocalViewLevels)
        .Method("OpenRecordsMenu", &MenuController::OpenRecordsMenu)
        .Method("OpenLevelMenuScene", &MenuController::OpenLevelMenuScene)
        .Method("OpenMainMenuScene", &MenuController::OpenMainMenuScene)
        .Method("OpenStartScene", &MenuController::OpenStartScene)
        .Method("OpenSettingsScene", &MenuController::OpenSettingsScene)
        .Method("SelectHighScoreLevel", &MenuController::SelectHighScoreLevel)
        .Method("OpenOnlineAccountSettings", &MenuController::OpenOnlineAccountSettings)
        .Method("ContinueOffline", &MenuController::ContinueOffline)
        .Method("OnSoundChanged", &MenuController::OnSoundChanged)
        .Method("OnMusicChanged", &MenuController::OnMusicChanged)
        .Method("OnSoundVolumeChanged", &MenuController::OnSoundVolumeChanged)
        .Method("OnMusicVolumeChanged", &MenuController::OnMusicVolumeChanged)
        .Method("OnGraphicsToggleChange", &MenuController::OnGraphicsToggleChange);
}

std::string MenuController::VolumePercentage(float volume) {
    // Rounds to the nearest whole percent, halves upwards for volumes: 0.125 becomes 12.5 and is
    // shown as "13%".
    return std::to_string(static_cast<long>(std::lround(volume * 100.0f))) + "%";
}

void MenuController::Awake() {
    // The settings have to be loaded before ShowSettings reads them in Start.
    AudioControl::LoadSettings(Engine::KeyValueStore::Instance());
    musicPlayer = GetScene().FindObjectOfType<MusicPlayer>();
}

// Either search may find nothing, as on a menu screen without a level, so run and ball are checked
// before each use.
void MenuController::Start() {
    run = GetScene().FindObjectOfType<GameRun>();
    ball = GetScene().FindObjectOfType<BallController>();
    ShowSettings();
}

// Values are set without notifying, so that showing the stored settings does not run the change
// handlers, which would store them again and could restart or stop the music.
void MenuController::ShowSettings() {
    if (soundsToggle) soundsToggle->SetIsOnWithoutNotify(AudioControl::GetSoundEnabled());
    if (musicToggle) musicToggle->SetIsOnWithoutNotify(AudioControl::GetMusicEnabled());
    if (soundsSlider) soundsSlider->SetValueWithoutNotify(AudioControl::GetSoundVolume());
    if (musicSlider) musicSlider->SetValueWithoutNotify(AudioControl::GetMusicVolume());
    if (soundVolumeLabel) soundVolumeLabel->text = VolumePercentage(AudioControl::GetSoundVolume());
    if (musicVolumeLabel) musicVolumeLabel->text = VolumePercentage(AudioControl::GetMusicVolume());
    if (frameRateToggleObject)
        frameRateToggleObject->SetIsOnWithoutNotify(
            SharedGameData::Instance().Graphics.GetMaxFramerateEnabled());
}

// Time is stopped for every mode first. Only a single-player run then stays paused behind the
// panel; the other modes leave the scene or resume, and both set the time scale back to 1.
void MenuController::OpenMenu() {
    GetTime().SetTimeScale(0.0f);
    if (ball) ball->PauseSoundEffects();
    switch (SharedGameData::Instance().Mode) {
        case GameMode::SinglePlayer:
            if (menuPanel) menuPanel->SetActive(true);
            // The list's records are refreshed each time the menu opens, since its rows were
            // filled earlier.
            if (auto* list = GetScene().FindObjectOfType<PopulatePlayLevels>())
                list->RefreshRecords();
            break;
        case GameMode::ViewLocalStage:
            OpenLocalViewLevels();
            break;
        case GameMode::ViewOnlineStage:
            OpenRecordsMenu();
            break;
        case GameMode::AdminVerifyStage:
            // The verification run has no menu; it must not stay frozen either.
            PlayButton();
            break;
    }
}

void MenuController::PlayButton() {
    GetTime().SetTimeScale(1.0f);
    if (ball) ball->ResumeSoundEffects();
    if (menuPanel) menuPanel->SetActive(false);
}

void MenuController::ResetButton() {
    // The state is static and outlives the scene, so reloading the level does not by itself clear
    // it.
    GameRun::State = GameState::PreStart;
    // The music position is saved before the reload is requested.
    if (musicPlayer) musicPlayer->SaveCurrentTime(true);
    GetRuntime().LoadScene(GetScene().GetName());
    GetTime().SetTimeScale(1.0f);
}

void MenuController::NextLevelButton() {
    // Without a GameRun in the scene, the level is looked up in the catalogue by the scene's name;
    // the result may be null.
    std::shared_ptr<LevelItemData> level =
        run ? run->GetLevelData() : Levels::Instance().GetLevelInfoData(GetScene().GetName());
    if (!level) {
        spdlog::error("next level: the scene \"{}\" is not a level of the catalogue",
                      GetScene().GetName());
        return;
    }
    // On level 7 a player without an online account gets the sign-up message instead of the next
    // level; on level 6, or with an account, the next scene follows.
    const bool signUpDue =
        level->LevelNumber == SignUpLevelNumber && !CurrentPlayer::PlayerInfo().OnlinePlayer;
    // A missing next scene matters only when no sign-up is due. This check also makes the
    // dereference of NextSceneName below valid.
    if (!signUpDue && !level->NextSceneName) {
        spdlog::error("next level: \"{}\" is the last level", level->SceneName);
        return;
    }
    // A second press replaces the routine still waiting from the first, so that only one of them
    // loads a scene.
    StopRoutine(waitForSave);
    waitForSave = StartRoutine(
        WaitForSaveThenLoad(signUpDue ? SceneNames::MessageToSignUp : *level->NextSceneName));
}

// The name is taken by value because the routine outlives the call that starts it, and a reference
// could dangle after the first wait.
Engine::Routine MenuController::WaitForSaveThenLoad(std::string sceneName) {
    // The state is checked before the first wait, so nothing is delayed when no save is running.
    // Otherwise it is checked again every 0.1 seconds.
    while (GameRun::State == GameState::SavingRecord)
        co_await Engine::WaitForSeconds{SaveWaitSeconds};
    GetRuntime().LoadScene(std::move(sceneName));
    GetTime().SetTimeScale(1.0f);
}

// Time scale is not tied to the scene here, so a screen left while paused must set it back to 1.
void MenuController::LeaveTo(const char* sceneName) {
    GetTime().SetTimeScale(1.0f);
    GetRuntime().LoadScene(sceneName);
}

void MenuController::OpenLocalViewLevels() {
    LeaveTo(SceneNames::LocalViewLevels);
}
void MenuController::OpenRecordsMenu() {
    LeaveTo(SceneNames::DisplayScore);
}
void MenuController::OpenLevelMenuScene() {
    LeaveTo(SceneNames::PlayLevels);
}
void MenuController::OpenMainMenuScene() {
    LeaveTo(SceneNames::Main);
}
void MenuController::OpenStartScene() {
    LeaveTo(SceneNames::Start);
}
void MenuController::OpenSettingsScene() {
    LeaveTo(SceneNames::Settings);
}
void MenuController::SelectHighScoreLevel() {
    LeaveTo(SceneNames::SelectHighScoreLevel);
}
void MenuController::OpenOnlineAccountSettings() {
    LeaveTo(SceneNames::CreatePlayer);
}

void MenuController::ContinueOffline() {
    // The flag is static, so it still holds after the start scene has loaded.
    SharedGameData::OfflineMode = true;
    LeaveTo(SceneNames::Start);
}

void MenuController::OnSoundChanged() {
    if (soundsToggle) AudioControl::SetSoundEnabled(soundsToggle->GetIsOn());
}

void MenuController::OnMusicChanged() {
    if (!musicToggle) return;
    // This must come before SetMusicEnabled: the setting still has its old value here, so the
    // position is saved only if music was on until now.
    if (AudioControl::GetMusicEnabled() && musicPlayer) musicPlayer->SaveCurrentTime(true);
    const bool on = musicToggle->GetIsOn();
    // The setting is stored even when the scene has no music player; only playing and stopping
    // need one.
    AudioControl::SetMusicEnabled(on);
    if (!musicPlayer) return;
    if (on)
        musicPlayer->PlayTrack();
    else
        musicPlayer->StopTrack();
}

void MenuController::OnSoundVolumeChanged() {
    if (!soundsSlider) return;
    AudioControl::SetSoundVolume(soundsSlider->GetValue());
    if (soundVolumeLabel) soundVolumeLabel->text = VolumePercentage(soundsSlider->GetValue());
}

// The new volume is stored first, then the player is told to update; SetVolume takes no value from
// here.
void MenuController::OnMusicVolumeChanged() {
    if (!musicSlider) return;
    AudioControl::SetMusicVolume(musicSlider->GetValue());
    if (musicVolumeLabel) musicVolumeLabel->text = VolumePercentage(musicSlider->GetValue());
    if (musicPlayer) musicPlayer->SetVolume();
}

void MenuController::OnGraphicsToggleChange() {
    if (frameRateToggleObject)
        SharedGameData::Instance().Graphics.SetMaxFramerateEnabled(
            frameRateToggleObject->GetIsOn());
}

}  // namespace Orbvale
