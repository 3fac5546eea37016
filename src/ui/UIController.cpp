/*
 * Writes the state of a run into labels, panels and sounds, and plays the timed sequences after a
 * finish or a fall. A finish enters through ShowMessageDisplayPanel, whose DisplayPanel routine
 * either loads another scene or shows the success panel, stores a new best and, online, waits for
 * the leaderboard's answer. A fall ends in RestartAfter, which reloads the scene. Timed animation
 * runs are owned by the animations list and leave it through their end callback. Ball and music
 * arrive through setters, so they are checked before use.
 */
#include "ui/UIController.h"

#include "audio/AudioControl.h"
#include "audio/MusicPlayer.h"
#include "ball/BallController.h"
#include "data/LevelItemData.h"
#include "data/Levels.h"
#include "data/RecordTimeGame.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "run/GameRun.h"
#include "run/SceneNames.h"
#include "run/SharedGameData.h"
#include "track/AnimationBase.h"
#include "track/AnimationRoutinePause.h"
#include "track/AnimationRoutineStop.h"
#include "track/AnimationTrigger.h"
#include "ui/Localization.h"
#include "ui/TextColorAnimation.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

namespace Orbvale {

namespace dto = Com::Quarnel::Tallyo::DTO;

namespace {

// A label the scene leaves unset is skipped, so callers need no null check; the two helpers below
// do the same for sounds and objects.
void SetTextOf(Engine::Text* label, std::string text) {
    if (label) label->text = std::move(text);
}

void Play(AudioControl* audio) {
    if (audio) audio->Play();
}

void SetShown(Engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

// Defined here rather than in the header, where AnimationRoutineBase is only declared: destroying
// the unique_ptr list needs the complete type.
UIController::UIController() = default;
UIController::~UIController() = default;

void UIController::Register(Engine::ComponentRegistry& registry) {
    registry.Add<UIController>("UIController")
        .Field("timerText", &UIController::timerText)
        .Field("speedText", &UIController::speedText)
        .Field("goalTimerText", &UIController::goalTimerText)
        .Field("gameMessage", &UIController::gameMessage)
        .Field("levelNameText", &UIController::levelNameText)
        .Field("smallFontMessage", &UIController::smallFontMessage)
        .Field("successPanel", &UIController::successPanel)
        .Field("successPanelLevelNumber", &UIController::successPanelLevelNumber)
        .Field("successPanelLevelName", &UIController::successPanelLevelName)
        .Field("successPanelTime", &UIController::successPanelTime)
        .Field("successPanelNextButton", &UIController::successPanelNextButton)
        .Field("countdownCount", &UIController::countdownCount)
        .Field("countdownGo", &UIController::countdownGo)
        .Field("timerCounter", &UIController::timerCounter)
        .Field("winner", &UIController::winner)
        .Field("animationTriggerCountDown", &UIController::animationTriggerCountDown)
        .Field("animationSmallFontAnimation", &UIController::animationSmallFontAnimation)
        .Field("waitPanel", &UIController::waitPanel)
        .Field("offlinePanel", &UIController::offlinePanel)
        .Field("rewardPanel", &UIController::rewardPanel)
        .Field("topForAllTimeRewardIcon", &UIController::topForAllTimeRewardIcon)
        .Field("topForMonthRewardIcon", &UIController::topForMonthRewardIcon)
        .Field("rewardPlaceMonth", &UIController::rewardPlaceMonth)
        .Field("rewardPlaceAllTime", &UIController::rewardPlaceAllTime)
        .Field("rewardPoundMonth", &UIController::rewardPoundMonth)
        .Field("rewardPoundAllTime", &UIController::rewardPoundAllTime)
        .Field("inRunControls", &UIController::inRunControls)
        .Method("RetryNetwork", &UIController::RetryNetwork)
        .Method("PlayOffline", &UIController::PlayOffline)
        .Method("OnPlayCount", &UIController::OnPlayCount)
        .Method("OnPlayGo", &UIController::OnPlayGo);
}

std::string UIController::FormatTime(float seconds) {
    return Localization::FormatDecimal(seconds, 2);
}

std::string UIController::FormatSpeed(float unitsPerSecond) {
    return Localization::FormatDecimal(unitsPerSecond, 1);
}

void UIController::Awake() {
    run = GetScene().FindObjectOfType<GameRun>();
    SetTextOf(timerText, FormatTime(0.0f));
    SetShown(offlinePanel, false);
}

void UIController::FixedUpdate() {
    // The race time and speed only show; with nothing drawn they would be written unread.
    if (!run || !GetRuntime().IsDrawn()) return;
    SetTextOf(timerText, FormatTime(run->GetGameTime()));
    // The length of the whole velocity vector, so falling or rising counts as speed too.
    if (ball) SetTextOf(speedText, FormatSpeed(glm::length(ball->GetBody().GetVelocity())));
}

void UIController::SetLevelName(std::int32_t level, const std::string& name) {
    // The name doubles as a localization key, so it must be passed in untranslated.
    SetTextOf(levelNameText, fmt::format("{0}: {1}{2}{3}", Localization::GetText("Level"), level,
                                         "\n", Localization::GetText(name)));
    FadeTextIn(LevelNameFadeTime, levelNameText);
}

void UIController::FadeTextIn(float time, Engine::Text* textObject) {
    if (textObject) StartRoutine(FadeTextInRoutine(time, textObject));
}

void UIController::FadeTextOut(float time, Engine::Text* textObject, float timeout) {
    if (textObject) StartRoutine(FadeTextOutRoutine(time, textObject, timeout));
}

Engine::Routine UIController::FadeTextInRoutine(float time, Engine::Text* textObject) {
    textObject->color.a = 0.0f;
    while (textObject->color.a < 1.0f) {
        co_await Engine::NextFrame{};
        // Dividing the frame time by the fade time makes the duration independent of the frame
        // rate: with a time of 1 s and frames of 0.02 s, alpha rises by 0.02 and is full after
        // about 50 frames.
        textObject->color.a += GetTime().GetDeltaTime() / time;
    }
}

Engine::Routine UIController::FadeTextOutRoutine(float time, Engine::Text* textObject,
                                                 float timeout) {
    co_await Engine::WaitForSeconds{timeout};
    // Alpha is set to full only after the timeout, so a fade-in of the same label should be over
    // by then, or the two routines would pull alpha in opposite directions.
    textObject->color.a = 1.0f;
    while (textObject->color.a > 0.0f) {
        co_await Engine::NextFrame{};
        textObject->color.a -= GetTime().GetDeltaTime() / time;
    }
    SetTextOf(levelNameText, "");
}

void UIController::SetMessage(const std::string& text) {
    SetTextOf(gameMessage, text);
}

void UIController::ClearMessage() {
    SetTextOf(gameMessage, "");
}

void UIController::RunGameMessagePauseAnimation(float timeForAnimations) {
    if (!animationTriggerCountDown) return;
    BeginAnimation(std::make_unique<AnimationRoutinePause>(*this, *animationTriggerCountDown),
                   timeForAnimations);
}

void UIController::StartSmallFontAnimation(float timeForAnimations) {
    if (!animationSmallFontAnimation) return;
    BeginAnimation(std::make_unique<AnimationRoutineStop>(*this, *animationSmallFontAnimation),
                   timeForAnimations);
}

void UIController::ClearGameMessageAnimations() {
    if (!gameMessage || !animationTriggerCountDown) return;
    const auto messageAnimations = gameMessage->GetGameObject().GetComponents<AnimationBase>();
    // The start flag is cleared just for the reset, so that the reset works from the unflipped
    // state, and is then set to true on all the message's animations, whatever it was before.
    for (AnimationBase* animation : messageAnimations) animation->SetStartFlipped(false);
    animationTriggerCountDown->ResetAnimations();
    for (AnimationBase* animation : messageAnimations) animation->SetStartFlipped(true);
}

void UIController::BeginAnimation(std::unique_ptr<AnimationRoutineBase> animation, float time) {
    AnimationRoutineBase* started = animation.get();
    // The run enters the list before Begin, so its end callback finds it there. The raw pointer is
    // taken first because the move empties the unique_ptr.
    animations.push_back(std::move(animation));
    started->Begin(time, [this, started] { RemoveAnimation(started); });
}

void UIController::RemoveAnimation(AnimationRoutineBase* animation) {
    // Erasing the entry destroys the run, so its pointer must not be used afterwards. A pointer
    // that is not in the list changes nothing.
    std::erase_if(animations, [animation](const auto& live) { return live.get() == animation; });
}

void UIController::StopAllAnimations() {
    // Stopping a run may end its trigger's animations, never the list itself: take it first.
    auto stopping = std::move(animations);
    animations.clear();
    // A RemoveAnimation call made from here finds the member list empty and erases nothing, so
    // this loop stays valid; the runs are freed when the local list goes out of scope.
    for (const auto& run : stopping) run->StopRoutine();
}

void UIController::OnPlayCountAfterTime(float time) {
    // Shares its handle with the delayed go sound, so the handle refers to whichever was scheduled
    // last.
    playSoundAfterTime = StartRoutine(WaitAndPlayAudio(time, countdownCount));
}

void UIController::OnPlayGoAfterTime(float time) {
    playSoundAfterTime = StartRoutine(WaitAndPlayAudio(time, countdownGo));
}

void UIController::OnPlayCount() {
    Play(countdownCount);
}

void UIController::OnPlayGo() {
    Play(countdownGo);
}

Engine::Routine UIController::WaitAndPlayAudio(float time, AudioControl* audio) {
    co_await Engine::WaitForSeconds{time};
    Play(audio);
}

void UIController::StartGoalTimer() {
    // The music stays faded for as long as the goal countdown runs; StopGoalTimeMessage is the
    // counterpart that brings it back.
    if (music) music->FadeOut();
    if (goalTimerText) goalTimerText->GetGameObject().SetActive(true);
}

void UIController::SetGoalTimeMessage(float secondsLeft) {
    // The last step of the stay can overshoot by a rounding error; never show "-0.00".
    SetTextOf(goalTimerText, FormatTime(std::max(secondsLeft, 0.0f)));
}

void UIController::StopGoalTimeMessage() {
    if (music) music->FadeIn();
    HideGoalTimer();
}

void UIController::HideGoalTimer() {
    // Only empties the text and leaves the music alone. The finish and fail paths call this
    // instead of StopGoalTimeMessage, so the music does not fade in again there.
    SetTextOf(goalTimerText, "");
}

void UIController::PlayGoalTimerSound() {
    Play(timerCounter);
}

void UIController::StopGoalTimerSound() {
    if (timerCounter) timerCounter->Stop();
}

void UIController::PlayGoalSound() {
    Play(winner);
}

// The hint comes as its English text, which is also its key in the language tables.
void UIController::SetSmallFontMessage(const std::string& message) {
    SetTextOf(smallFontMessage, Localization::GetText(message));
}

void UIController::ClearSmallFontMessage() {
    SetTextOf(smallFontMessage, "");
}

void UIController::ShowMessageDisplayPanel(ShowMessageDisplayArgs args) {
    // The goal is reached: its hint would only crowd the message above the ball.
    ClearSmallFontMessage();
    SetMessage(args.Message);
    RunGameMessagePauseAnimation(0.5f);
    HideGoalTimer();
    // The arguments are moved into the routine, so the message has to be read before this line.
    countDownStop = StartRoutine(DisplayPanel(std::move(args)));
}

void UIController::ResetScreen() {
    if (ball) ball->DisableSoundEffects();
    SetShown(rewardPanel, false);
}

Engine::Routine UIController::DisplayPanel(ShowMessageDisplayArgs args) {
    // The finish message stays up for this long before a scene is loaded or the panel appears.
    co_await Engine::WaitForSeconds{static_cast<float>(args.Timer)};
    ResetScreen();
    // The two scene-loading cases end the routine here, so saving and rewards belong to the
    // success case alone.
    switch (args.Panel) {
        case Panel::Records:
            GetRuntime().LoadScene(SceneNames::DisplayScore);
            co_return;
        case Panel::ReturnToMenu:
            GetRuntime().LoadScene(SceneNames::LocalViewLevels);
            co_return;
        case Panel::Success:
            break;
    }
    ShowSuccessPanel(args.GameTime);
    // Awaited, so the lines below run only once the save steps are through. The arguments are
    // given away here, which is why the panel kind and the game time are read earlier.
    if (args.Record) co_await SaveNewBest(std::move(args));
    // Also set when there was no new best or when a save step failed: it means that nothing is
    // left to wait for, and IsResultSaved reports it to the online half.
    resultSaved = true;
    if (run && run->IsOnline()) {
        // Both rewards start out dimmed with a dash, so no place shows before the answer is in.
        // The game state is not set on this branch; only an offline run is finished right here.
        SetReward(dto::TopScoreType::Month, 0);
        SetReward(dto::TopScoreType::AllTime, 0);
        StartRoutine(FillOnlineSuccessPanel());
    } else {
        GameRun::State = GameState::GameFinish;
    }
}

void UIController::ShowSuccessPanel(float gameTime) {
    // The goal's messages would show through the panel.
    ClearMessage();
    ClearSmallFontMessage();
    // The run is over: its controls would only sit on top of the panel.
    for (Engine::GameObject* control : inRunControls) SetShown(control, false);
    SetShown(successPanel, true);
    // Without a run or level data, the number, the name and the next button keep what they had,
    // while the time below is still written.
    if (const auto& level = run ? run->GetLevelData() : nullptr) {
        SetTextOf(successPanelLevelNumber, fmt::format("#{}", level->LevelNumber));
        SetTextOf(successPanelLevelName, Localization::GetText(level->LevelName));
        // With no next scene the button stays visible but cannot be pressed.
        if (successPanelNextButton)
            successPanelNextButton->interactable = level->NextSceneName.has_value();
    }
    SetTextOf(successPanelTime, FormatTime(gameTime));
}

namespace {

// Each save is its own step: a store that fails one of them (a full disk) must neither keep
// the others from running nor leave the run stuck in SavingRecord.
template <class Save>
void SaveStep(const char* what, Save save) {
    try {
        // The step runs at once inside the try block, so its lambda may capture the caller's
        // locals by reference.
        save();
    } catch (const std::exception& error) {
        spdlog::error("saving the new best run: {} failed: {}", what, error.what());
    }
}

}  // namespace

Engine::Routine UIController::SaveNewBest(ShowMessageDisplayArgs args) {
    // Requires a record, which DisplayPanel checks. The reference stays valid across the waits
    // because args was taken by value and lives in the routine's own frame.
    const dto::GameSession& record = *args.Record;
    // The best time and the recording are both stored under this name, which falls back to the
    // scene's name when the record carries no board.
    const std::string board = record.BoardName.value_or(GetScene().GetName());
    StartTimeColorAnimation();
    SetShown(waitPanel, true);
    // Four such waits of 0.1 s keep the wait panel up for at least about 0.4 s, even when the
    // writes are instant or there is no recording to store.
    co_await Engine::WaitForSeconds{SaveStepSeconds};
    SaveStep("the best time", [&] { Levels::SaveRecordTime(board, record.Score); });
    co_await Engine::WaitForSeconds{SaveStepSeconds};
    SaveStep("the result record", [&] { Levels::Instance().SaveRecord(record); });
    co_await Engine::WaitForSeconds{SaveStepSeconds};
    if (args.TrackSession)
        SaveStep("the recording",
                 [&] { RecordTimeGame::SaveTrackSessionData(board, *args.TrackSession); });
    co_await Engine::WaitForSeconds{SaveStepSeconds};
    SetShown(waitPanel, false);
}

void UIController::StartTimeColorAnimation() {
    if (!successPanelTime) return;
    // A new best and an online reward can both ask for this in one run; the check keeps the second
    // request from restarting an animation already under way.
    if (auto* animation = successPanelTime->GetGameObject().GetComponent<TextColorAnimation>())
        if (!animation->IsAnimating()) animation->AnimateOn();
}

Engine::Routine UIController::FillOnlineSuccessPanel() {
    // The answer may come before or after the panel shows, so both are polled ten times a second
    // and either order works. Until both are there, the routine just keeps waiting.
    while (!responseCanSendSessionMessageArgs || !successPanel ||
           !successPanel->IsActiveInHierarchy())
        co_await Engine::WaitForSeconds{0.1f};
    const auto& types = responseCanSendSessionMessageArgs->HighScoreTypes();
    const auto& places = responseCanSendSessionMessageArgs->Places();
    // An answer without score types means there is no rank to show, so the whole reward panel is
    // hidden.
    if (types.empty()) {
        SetShown(rewardPanel, false);
        co_return;
    }
    // Types and places are paired by position: types Month and AllTime with the single place 3
    // give the month a 3 and the all-time reward a dimmed dash.
    SetShown(rewardPanel, true);
    // The service sends one place per type; a shorter list shows no place for the rest.
    for (std::size_t i = 0; i < types.size(); ++i)
        SetReward(types[i], i < places.size() ? places[i] : 0);
    StartTimeColorAnimation();
}

void UIController::SetReward(dto::TopScoreType type, std::uint8_t place) {
    Engine::Image* icon = nullptr;
    Engine::Text* pound = nullptr;
    Engine::Text* placeLabel = nullptr;
    if (type == dto::TopScoreType::AllTime) {
        icon = topForAllTimeRewardIcon;
        pound = rewardPoundAllTime;
        placeLabel = rewardPlaceAllTime;
    } else if (type == dto::TopScoreType::Month) {
        icon = topForMonthRewardIcon;
        pound = rewardPoundMonth;
        placeLabel = rewardPlaceMonth;
    } else {
        // Other score types have no graphics here and are ignored.
        return;
    }
    // Place 0 stands for no place: it gives an opacity of 0.15 and a dash, while place 3 gives
    // full opacity and the text 3.
    const float alpha = place != 0 ? 1.0f : DimmedRewardAlpha;
    // Red is copied into green and blue, so a graphic keeps its own brightness as a shade of grey
    // and repeated calls change nothing but the opacity.
    auto grey = [alpha](float red) { return Engine::Color{red, red, red, alpha}; };
    if (icon) icon->color = grey(icon->color.r);
    if (placeLabel) {
        // The pound sign takes its shade from the place label, so the two match; without that
        // label it is left untouched.
        if (pound) pound->color = grey(placeLabel->color.r);
        placeLabel->color = grey(placeLabel->color.r);
        placeLabel->text = place != 0 ? std::to_string(place) : "-";
    }
}

void UIController::ShowFailAndRestart(float time) {
    ClearMessage();
    RunGameMessagePauseAnimation(0.5f);
    HideGoalTimer();
    // The animation started above has this long to play before the scene is loaded again.
    StartRoutine(RestartAfter(time));
}

Engine::Routine UIController::RestartAfter(float time) {
    co_await Engine::WaitForSeconds{time};
    // Sound effects and reward panel are switched off before the load, as on the finish path.
    ResetScreen();
    GetRuntime().LoadScene(GetScene().GetName());
}

void UIController::ShowIsOfflineMessage(bool visable) {
    SetShown(offlinePanel, visable);
}

void UIController::RetryNetwork() {
    // The panel is hidden before the retry, so if the retry reports offline again at once, its
    // panel is not hidden afterwards.
    ShowIsOfflineMessage(false);
    if (run) run->RetryNetwork();
}

void UIController::PlayOffline() {
    // The flag is set before the run is told, so code reached from OnTimeoutSetOffline already
    // sees offline mode.
    SharedGameData::OfflineMode = true;
    ShowIsOfflineMessage(false);
    if (run) run->OnTimeoutSetOffline();
}

void UIController::SetOnlineSuccessPanel(
    Com::Quarnel::Tallyo::Networking::ResponseCanSendSessionMessageArgs responseArgs) {
    // Only stores the answer; FillOnlineSuccessPanel picks it up at its next poll, so this may be
    // called before the success panel exists on screen.
    responseCanSendSessionMessageArgs = std::move(responseArgs);
}

}  // namespace Orbvale
