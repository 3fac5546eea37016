#pragma once

#include "engine/core/Component.h"
#include "leaderboard/networking/ResponseCanSendSessionMessageArgs.h"
#include "leaderboard/records/TopScoreType.h"
#include "run/HudSink.h"
#include "run/ShowMessageDisplayArgs.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class ComponentRegistry;
class Image;
class Text;
}  // namespace Engine

namespace Orbvale {

class AnimationRoutineBase;
class AnimationTrigger;
class AudioControl;
class BallController;
class GameRun;
class MusicPlayer;

// The heads-up display of a level: race time and speed, level title, the game message
// (countdown, "GO!", finish), the hint line, the goal countdown, the success panel with the
// saving of a new best and the online ranks, the offline panel and the restart after a fall.
// It holds no game logic: the session, the stages, the ball and the triggers call it.
class UIController : public Engine::Component, public HudSink {
public:
    static constexpr const char* TimeFormat = "##0.00";
    static constexpr const char* SpeedFormat = "#0.0";
    static constexpr float LevelNameFadeTime = 1.0f;  // seconds
    // Pause between the steps that store a new best run, in seconds.
    static constexpr float SaveStepSeconds = 0.1f;
    // Opacity of a reward without a place.
    static constexpr float DimmedRewardAlpha = 0.15f;

    Engine::Text* timerText = nullptr;
    Engine::Text* speedText = nullptr;
    Engine::Text* goalTimerText = nullptr;
    Engine::Text* gameMessage = nullptr;
    Engine::Text* levelNameText = nullptr;
    Engine::Text* smallFontMessage = nullptr;
    Engine::GameObject* successPanel = nullptr;
    Engine::Text* successPanelLevelNumber = nullptr;
    Engine::Text* successPanelLevelName = nullptr;
    // Carries a TextColorAnimation, started on a new best or an online reward.
    Engine::Text* successPanelTime = nullptr;
    Engine::Button* successPanelNextButton = nullptr;
    AudioControl* countdownCount = nullptr;
    AudioControl* countdownGo = nullptr;
    AudioControl* timerCounter = nullptr;
    AudioControl* winner = nullptr;
    // Drives the animations of the game message.
    AnimationTrigger* animationTriggerCountDown = nullptr;
    // Drives the animations of the hint line.
    AnimationTrigger* animationSmallFontAnimation = nullptr;
    Engine::GameObject* waitPanel = nullptr;
    Engine::GameObject* offlinePanel = nullptr;
    Engine::GameObject* rewardPanel = nullptr;
    Engine::Image* topForAllTimeRewardIcon = nullptr;
    Engine::Image* topForMonthRewardIcon = nullptr;
    Engine::Text* rewardPlaceMonth = nullptr;
    Engine::Text* rewardPlaceAllTime = nullptr;
    Engine::Text* rewardPoundMonth = nullptr;
    Engine::Text* rewardPoundAllTime = nullptr;
    // What the player uses during the run (pause button, steering and brake controls), hidden
    // when the success panel shows.
    std::vector<Engine::GameObject*> inRunControls;

    // The leaderboard's answer whether this run may be saved, with the places it reached; set
    // by the online flow when it arrives.
    std::optional<Com::Quarnel::Tallyo::Networking::ResponseCanSendSessionMessageArgs>
        responseCanSendSessionMessageArgs;

    UIController();
    ~UIController() override;

    static void Register(Engine::ComponentRegistry& registry);

    // The race time and the speed as the HUD writes them.
    static std::string FormatTime(float seconds);
    static std::string FormatSpeed(float unitsPerSecond);

    // The run's ball and music, handed over by the session manager as it sets the level up.
    void SetBall(BallController* value) { ball = value; }
    void SetMusic(MusicPlayer* value) { music = value; }

    // "Level: <number>, a line break and the localized name", faded in.
    void SetLevelName(std::int32_t level, const std::string& name);
    // After `timeout` seconds, fades the label out over `time` seconds and then empties the
    // level title.
    void FadeTextOut(float time, Engine::Text* textObject, float timeout);
    void FadeTextIn(float time, Engine::Text* textObject);
    Engine::Text* GetLevelNameText() const { return levelNameText; }

    void SetMessage(const std::string& text) override;
    void ClearMessage() override;
    void RunGameMessagePauseAnimation(float timeForAnimations);
    // Returns the game message's animations to their unflipped start.
    void ClearGameMessageAnimations();

    void OnPlayCountAfterTime(float time);
    void OnPlayGoAfterTime(float time);
    void OnPlayCount();
    void OnPlayGo();

    void StartGoalTimer() override;
    void SetGoalTimeMessage(float secondsLeft) override;
    void StopGoalTimeMessage() override;
    void PlayGoalTimerSound() override;
    void StopGoalTimerSound() override;
    void PlayGoalSound() override;

    void SetSmallFontMessage(const std::string& message) override;
    void ClearSmallFontMessage();
    void StartSmallFontAnimation(float timeForAnimations) override;

    // Called by a timed animation run when it ends; frees it.
    void RemoveAnimation(AnimationRoutineBase* animation);
    void StopAllAnimations();
    std::size_t GetLiveAnimationCount() const { return animations.size(); }

    // The finish message, then after args.Timer seconds the panel or scene of args.Panel; a new
    // best is stored first.
    void ShowMessageDisplayPanel(ShowMessageDisplayArgs args);
    // Reloads the active scene after `time` seconds.
    void ShowFailAndRestart(float time);
    void ShowIsOfflineMessage(bool visable);
    // The success panel shows and a new best (if the run was one) is stored: what the online
    // half waits for before the run counts as finished.
    bool IsResultSaved() const { return resultSaved; }
    void RetryNetwork();
    void PlayOffline();
    void SetOnlineSuccessPanel(
        Com::Quarnel::Tallyo::Networking::ResponseCanSendSessionMessageArgs responseArgs);
    // Shows `place` (0: none, dimmed) on the graphics of the all-time or the month reward.
    void SetReward(Com::Quarnel::Tallyo::DTO::TopScoreType type, std::uint8_t place);

    void Awake() override;
    void FixedUpdate() override;

private:
    Engine::Routine DisplayPanel(ShowMessageDisplayArgs args);
    Engine::Routine SaveNewBest(ShowMessageDisplayArgs args);
    Engine::Routine FillOnlineSuccessPanel();
    Engine::Routine FadeTextInRoutine(float time, Engine::Text* textObject);
    Engine::Routine FadeTextOutRoutine(float time, Engine::Text* textObject, float timeout);
    Engine::Routine WaitAndPlayAudio(float time, AudioControl* audio);
    Engine::Routine RestartAfter(float time);
    // Keeps the run in the list of live runs, then starts it.
    void BeginAnimation(std::unique_ptr<AnimationRoutineBase> animation, float time);
    void ShowSuccessPanel(float gameTime);
    void StartTimeColorAnimation();
    void ResetScreen();
    void HideGoalTimer();

    GameRun* run = nullptr;
    BallController* ball = nullptr;
    MusicPlayer* music = nullptr;
    Engine::RoutineHandle countDownStop;
    Engine::RoutineHandle playSoundAfterTime;
    std::vector<std::unique_ptr<AnimationRoutineBase>> animations;
    bool resultSaved = false;
};

}  // namespace Orbvale
