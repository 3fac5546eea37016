#pragma once

#include "engine/core/Component.h"

#include <string>

namespace Engine {
class ComponentRegistry;
class GameObject;
class Slider;
class Text;
class Toggle;
}  // namespace Engine

namespace Orbvale {

class MusicPlayer;
class BallController;
class GameRun;

// The handlers of the menu screens, of a level's pause menu and of the settings screen, bound
// to their buttons, toggles and sliders by name. Any of the scene references may be missing on
// a given screen; the controls that are present show the stored settings.
class MenuController : public Engine::Component {
public:
    // The pause menu.
    Engine::GameObject* menuPanel = nullptr;
    Engine::Toggle* soundsToggle = nullptr;
    Engine::Toggle* musicToggle = nullptr;
    Engine::Slider* soundsSlider = nullptr;
    Engine::Slider* musicSlider = nullptr;
    Engine::Text* soundVolumeLabel = nullptr;
    Engine::Text* musicVolumeLabel = nullptr;
    Engine::Toggle* frameRateToggleObject = nullptr;

    // How often the next-level button looks whether the new best has been stored, in seconds.
    static constexpr float SaveWaitSeconds = 0.1f;
    // The level after which an unregistered player is invited to sign up.
    static constexpr int SignUpLevelNumber = 7;

    static void Register(Engine::ComponentRegistry& registry);

    // "50%" for 0.5.
    static std::string VolumePercentage(float volume);

    void OpenMenu();
    void PlayButton();
    void ResetButton();
    void NextLevelButton();
    void OpenLocalViewLevels();
    void OpenRecordsMenu();
    void OpenLevelMenuScene();
    void OpenMainMenuScene();
    void OpenStartScene();
    void OpenSettingsScene();
    void SelectHighScoreLevel();
    void OpenOnlineAccountSettings();
    // Plays on without the leaderboard for the rest of the process (the screen that reports an
    // outdated game offers it).
    void ContinueOffline();
    void OnSoundChanged();
    void OnMusicChanged();
    void OnSoundVolumeChanged();
    void OnMusicVolumeChanged();
    void OnGraphicsToggleChange();

    void Awake() override;
    void Start() override;

private:
    void LeaveTo(const char* sceneName);
    void ShowSettings();
    Engine::Routine WaitForSaveThenLoad(std::string sceneName);

    Engine::RoutineHandle waitForSave;
    GameRun* run = nullptr;
    BallController* ball = nullptr;
    MusicPlayer* musicPlayer = nullptr;
};

}  // namespace Orbvale
