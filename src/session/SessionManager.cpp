/*
 * Runs a level from loading to its end. Awake creates the ball and wires it to the HUD, camera and
 * input, then holds the physics world; Start hands the run to the online flow or begins it
 * offline. Either path sets a game session, makes a play or view stage where it can, and calls
 * StartGameRoutine, which leads through a countdown, instructions or a short wait to StartGame.
 * There the session clock starts and the physics is released. State gates the timing and the
 * failure handling, and LevelFinish and LevelFail pass the outcome to the stage.
 */
#include "session/SessionManager.h"

#include "audio/CurrentMusicTrack.h"
#include "audio/MusicPlayer.h"
#include "ball/BallController.h"
#include "ball/LocalPlayerInput.h"
#include "camera/FollowBall.h"
#include "camera/ProtectCameraFromWallClip.h"
#include "data/CurrentPlayer.h"
#include "data/Levels.h"
#include "data/RecordTimeGame.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Text.h"
#include "leaderboard/controller/NetworkController.h"
#include "run/SceneNames.h"
#include "run/SharedGameData.h"
#include "session/OnlineSession.h"
#include "session/SessionPlayStage.h"
#include "session/SessionViewStage.h"
#include "track/RotateTowardsTrigger.h"
#include "ui/AdController.h"
#include "ui/Localization.h"
#include "ui/UIController.h"

#include <spdlog/spdlog.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace Orbvale {

using Com::Quarnel::Tallyo::DTO::GameSession;

// The strings are the names by which scene files address these fields, values and methods, so
// renaming a member here is harmless but changing a string breaks the scenes that use it.
void SessionManager::Register(Engine::ComponentRegistry& registry) {
    registry.Add<SessionManager>("SessionManager")
        .Field("countDown", &SessionManager::countDown)
        .Field("startLocation", &SessionManager::startLocation)
        .Field("ballTemplate", &SessionManager::ballTemplate)
        .Field("preStartAction", &SessionManager::preStartAction,
               Engine::EnumNames<PreStartAction>{
                   {"None", PreStartAction::None},
                   {"ShowTurnPhone", PreStartAction::ShowTurnPhone},
                   {"ShowBrakeInstructions", PreStartAction::ShowBrakeInstructions}})
        .Method("RetryNetwork", &SessionManager::RetryNetwork)
        .Method("OnTimeoutSetOffline", &SessionManager::OnTimeoutSetOffline);
}

SessionManager::SessionManager() = default;
// Defined here, where OnlineSession and the stage types are complete, because destroying the owned
// objects needs their full definitions.
SessionManager::~SessionManager() = default;

void SessionManager::Awake() {
    Engine::Scene& scene = GetScene();
    ui = scene.FindObjectOfType<UIController>();
    follow = scene.FindObjectOfType<FollowBall>();
    if (!ui) throw std::runtime_error("the level has no UIController");
    if (!ballTemplate || !startLocation)
        throw std::runtime_error("the session manager needs a ballTemplate and a startLocation");

    Engine::GameObject& ballObject = scene.Instantiate(ballTemplate);
    ballObject.GetTransform().SetPosition(startLocation->GetPosition());
    ball = ballObject.GetComponent<BallController>();
    if (!ball) throw std::runtime_error("the ballTemplate carries no BallController");
    // The camera rig is optional, unlike the HUD, the ball and the input, whose absence ends the
    // set-up with an exception.
    if (follow) follow->Ball = ball;
    ui->SetBall(ball);

    input = scene.FindObjectOfType<LocalPlayerInput>();
    if (!input) throw std::runtime_error("the level has no LocalPlayerInput");
    input->SetBall(ball);

    levelData = Levels::Instance().GetLevelInfoData(scene.GetName());
    // The administrator's replays never make way for an advert.
    if (levelData && SharedGameData::Instance().Mode != GameMode::AdminVerifyStage &&
        AdController::ShowAd(levelData)) {
        // Tells Start to do nothing. The rest of the set-up is skipped too, so State, the physics
        // hold and the music are left untouched for this load.
        setUpStopped = true;
        return;
    }
    // The run's first fixed step is the physics world's first, in a played run and in every
    // replay alike: what the countdown or a tutorial would otherwise let settle, fall asleep
    // or roll away depends on how long they last and on the frame time.
    Engine::PhysicsWorld::Of(scene).SetHeld(true);
    Localization::LoadLanguage();
    State = GameState::PreStart;
    CurrentPlayer::GetPlayerInfo();
    if (levelData) ui->SetLevelName(levelData->LevelNumber, levelData->LevelName);
    // A replay skips the instruction routines, which would otherwise animate the phone and destroy
    // it at their end, so it is removed here.
    if (SharedGameData::Instance().InViewMode() && preStartAction != PreStartAction::None)
        if (Engine::GameObject* phone = scene.FindObject("smartphone")) scene.Destroy(*phone);
    music = scene.FindObjectOfType<MusicPlayer>();
    ui->SetMusic(music);
}

void SessionManager::Start() {
    // The advert scene replaces the level and loads it again afterwards.
    if (setUpStopped) return;
    GetTime().SetTimeScale(1.0f);
    if (QualifiesForOnline()) {
        auto* transport =
            GetScene().FindObjectOfType<Com::Quarnel::Tallyo::HttpClient::NetworkController>();
        if (transport) {
            onlineFlow = std::make_unique<OnlineSession>(*this, *transport);
            onlineFlow->Begin();
            // From here the flow makes the stage and calls StartGameRoutine itself; going on to
            // StartOfflineGame would start the run twice.
            return;
        }
        spdlog::warn("scene \"{}\" has no NetworkController; the run is played offline",
                     GetScene().GetName());
    }
    StartOfflineGame();
}

bool SessionManager::QualifiesForOnline() const {
    const GameMode mode = SharedGameData::Instance().Mode;
    // Playing offline does not keep the player from watching a listed run.
    const bool modeGoesOnline = (mode == GameMode::SinglePlayer && !SharedGameData::OfflineMode) ||
                                mode == GameMode::ViewOnlineStage;
    // Local and administrator replays fail modeGoesOnline and so stay offline even for a signed-in
    // player on a level with a leaderboard. The level data is tested first because HasLeaderBoard
    // is read through it.
    return levelData && CurrentPlayer::PlayerInfo().OnlinePlayer.has_value() &&
           levelData->HasLeaderBoard && modeGoesOnline;
}

Com::Quarnel::Tallyo::DateTime SessionManager::Now() const {
    // The flow object outlives the switch to offline, so isOnline must be tested as well; after
    // the switch the device clock counts.
    return onlineFlow && isOnline ? onlineFlow->Now() : Com::Quarnel::Tallyo::DateTime::UtcNow();
}

void SessionManager::FixedUpdate() {
    // The run's time is a sum of fixed steps, not a clock reading: 500 steps of 0.02 s make 10 s,
    // whatever the frame rate. Steps before the start add nothing.
    if (State == GameState::GameOn) gameTime += GetTime().GetFixedDeltaTime();
}

// The session belongs to the local player, even when an online player is present.
GameSession SessionManager::GetNewGameSession(const std::string& board) const {
    return GameSession(board, 0, CurrentPlayer::PlayerInfo().LocalPlayer.PlayerID, 0);
}

void SessionManager::SetGameSession(GameSession value) {
    gameSession = std::move(value);
}

void SessionManager::MakePlayStage() {
    session = std::make_unique<SessionPlayStage>(*this, input, *ball, follow,
                                                 Com::Quarnel::SharedData::TrackSession());
}

void SessionManager::MakeViewStage(Com::Quarnel::SharedData::SharedTrackSession run) {
    session = std::make_unique<SessionViewStage>(*this, input, *ball, follow, std::move(run));
}

void SessionManager::StartOfflineGame() {
    const SharedGameData& shared = SharedGameData::Instance();
    // Replaces any session the service had handed out before the player went offline.
    gameSession = GetNewGameSession(GetScene().GetName());
    switch (shared.Mode) {
        case GameMode::SinglePlayer:
            MakePlayStage();
            break;
        case GameMode::ViewLocalStage:
            // A supplied run takes precedence over the stored one. If neither exists no stage is
            // made, and StartGameRoutine then shows the message instead of a replay.
            if (shared.SuppliedRun) {
                MakeViewStage(shared.SuppliedRun->GetSharedTrackSession());
            } else if (auto stored = RecordTimeGame::LoadTrackSessionData(GetScene().GetName())) {
                MakeViewStage(std::move(*stored));
            }
            break;
        case GameMode::AdminVerifyStage:
            if (shared.SuppliedRun) MakeViewStage(shared.SuppliedRun->GetSharedTrackSession());
            RestTheUnwatchedView();
            break;
        case GameMode::ViewOnlineStage:
            // A public run arrives only through the online flow.
            break;
    }
    StartGameRoutine();
}

// Nobody watches the administrator's replays. The wall-clip guard only keeps the view clear, yet
// its sweeps cost a good share of each step; the run reads where the camera stands only while
// the rig turns to look at a point of the course, so in a level without such turns the replay
// takes the same path bit for bit with the guard at rest.
void SessionManager::RestTheUnwatchedView() {
    // The guard is left on if a turn target is already set, or if the level contains a trigger
    // that could bring one about during the run.
    if (!follow || !follow->protectCameraFromWallClip || follow->LookAt ||
        GetScene().FindObjectOfType<RotateTowardsTrigger>(true)) {
        return;
    }
    follow->protectCameraFromWallClip->IsEnabled = false;
}

void SessionManager::StartGameRoutine() {
    if (SharedGameData::Instance().InViewMode()) {
        // The stage decides: without one there is nothing to replay. Replays also skip the
        // instructions and the countdown and start after one second.
        StartRoutine(session ? WaitAndStartGame(1.0f) : ShowReplayNotAvailable());
        return;
    }
    switch (preStartAction) {
        case PreStartAction::ShowBrakeInstructions:
            StartRoutine(ShowBrakeInstructions(6.0f));
            break;
        case PreStartAction::ShowTurnPhone:
            StartRoutine(ShowPhoneTilt(6.0f));
            break;
        case PreStartAction::None:
            raceCountDown = StartRoutine(RaceCountDown(1.0f));
            break;
    }
}

Engine::Routine SessionManager::WaitAndStartGame(float seconds) {
    co_await Engine::WaitForSeconds{seconds};
    StartGame();
}

// Leaves for the list that belongs to the mode: DisplayScore for online runs, LocalViewLevels for
// the other replays.
Engine::Routine SessionManager::ShowReplayNotAvailable() {
    ui->SetMessage(Localization::GetText("Replay not available"));
    co_await Engine::WaitForSeconds{ReplayNotAvailableSeconds};
    GetRuntime().LoadScene(SharedGameData::Instance().Mode == GameMode::ViewOnlineStage
                               ? SceneNames::DisplayScore
                               : SceneNames::LocalViewLevels);
}

// A missing object or one without a text component is passed over, so a level may leave out an
// instruction label.
void SessionManager::SetText(const char* objectName, const std::string& text) {
    if (Engine::GameObject* object = GetScene().FindObject(objectName))
        if (auto* label = object->GetComponent<Engine::Text>()) label->text = text;
}

Engine::Routine SessionManager::ShowPhoneTilt(float seconds) {
    SetText("Instructions", Localization::GetText("Tilt Instructions"));
    Engine::Scene& scene = GetScene();
    Engine::GameObject* phone = scene.FindObject("smartphone");
    int direction = 1;
    int counter = 0;
    const float start = GetTime().GetFixedTime();
    while (GetTime().GetFixedTime() - start < seconds) {
        // The counter runs to 16, turns, runs to −16 and turns again. Each count tilts the phone
        // by 2 degrees, so it swings 32 degrees to either side of where it began, and a full swing
        // takes 64 frames.
        if (counter > 15) direction = -1;
        if (counter < -15) direction = 1;
        counter += direction;
        if (phone) {
            Engine::Transform& placement = phone->GetTransform();
            const Engine::Vector3 angles = placement.GetLocalEulerAngles();
            placement.SetLocalEulerAngles({angles.x, angles.y, angles.z + 2.0f * direction});
        }
        co_await Engine::NextFrame{};
    }
    // Removed before the countdown. If a refused session leads through this routine again, the
    // phone is not found and only the text and the waits remain.
    if (phone) scene.Destroy(*phone);
    co_await Engine::WaitForSeconds{1.0f};
    raceCountDown = StartRoutine(RaceCountDown(1.0f));
}

Engine::Routine SessionManager::ShowBrakeInstructions(float seconds) {
    SetText("Instructions1", Localization::GetText("Hold"));
    SetText("Instructions2", Localization::GetText("To Brake"));
    Engine::Scene& scene = GetScene();
    Engine::GameObject* phone = scene.FindObject("smartphone");
    constexpr float Step = 0.0001f;
    float direction = -Step;
    float counter = 0.0f;
    const float start = GetTime().GetFixedTime();
    while (GetTime().GetFixedTime() - start < seconds) {
        // The counter moves by 1 a frame between −60 and 60, because 0.0001 times 10000 is 1, and
        // the phone moves 0.0001 with each count. It therefore drifts about 0.006 below and above
        // its starting height, going down first.
        if (counter > 59) direction = -Step;
        if (counter < -59) {
            // The turning frame adds its 1 directly, which equals what the other branch would add
            // for the new direction, so position and counter stay in step.
            direction = Step;
            counter += 1;
        } else {
            counter += direction * 10000.0f;
        }
        if (phone) {
            Engine::Transform& placement = phone->GetTransform();
            const Engine::Vector3 position = placement.GetLocalPosition();
            placement.SetLocalPosition({position.x, position.y + direction, position.z});
        }
        co_await Engine::NextFrame{};
    }
    if (phone) scene.Destroy(*phone);
    co_await Engine::WaitForSeconds{1.0f};
    raceCountDown = StartRoutine(RaceCountDown(1.0f));
}

Engine::Routine SessionManager::RaceCountDown(float seconds) {
    CurrentMusicTrack::SkipFade = false;
    if (levelData && music)
        music->PlayTrack(levelData->MusicTrackName, levelData->MusicTrackStartTime);
    // A countDown of 3 shows 3, 2 and 1 for the given seconds each and then starts the run
    // together with the GO text. At zero or below the loop is skipped and GO comes at once.
    for (int n = countDown; n > 0; --n) {
        ui->OnPlayCountAfterTime(CountDownAnimationTime);
        ui->SetMessage(std::to_string(n));
        ui->RunGameMessagePauseAnimation(CountDownAnimationTime);
        co_await Engine::WaitForSeconds{seconds};
    }
    ui->FadeTextOut(1.0f, ui->GetLevelNameText(), 0.0f);
    ui->OnPlayGoAfterTime(CountDownAnimationTime);
    ui->SetMessage(Localization::GetText("GO!"));
    ui->RunGameMessagePauseAnimation(CountDownAnimationTime);
    // Called before the last wait, so the ball rolls while GO is still on screen; the wait only
    // delays clearing the message.
    StartGame();
    co_await Engine::WaitForSeconds{seconds};
    ui->ClearMessage();
    ui->ClearGameMessageAnimations();
}

// Returns true once a session is running. False means that the flow is fetching a new one, and its
// answer makes a new stage and goes through StartGameRoutine again.
bool SessionManager::StartSessionClock() {
    try {
        gameSession.StartSession(Now());
        return true;
    } catch (const std::exception& refusal) {
        spdlog::warn("scene \"{}\": the game session refused to start: {}", GetScene().GetName(),
                     refusal.what());
    }
    // Only the service can replace its own session, so an online run asks the flow; offline a new
    // local session takes the refused one's place.
    if (onlineFlow && isOnline) {
        onlineFlow->OnSessionRefused();
        return false;
    }
    // A fresh local session always starts.
    gameSession = GetNewGameSession(GetScene().GetName());
    gameSession.StartSession();
    return true;
}

void SessionManager::StartGame() {
    // Without a stage there is nothing to start, and the physics stays held.
    if (!session) return;
    // The session is checked first: a refused session must not leave a run half started.
    if (!StartSessionClock()) return;
    input->OnGameOn();
    // State changes in the same call that releases the physics, so FixedUpdate's time and the
    // ball's movement begin together.
    State = GameState::GameOn;
    Engine::PhysicsWorld::Of(GetScene()).SetHeld(false);
    session->OnGameOn();
    ui->FadeTextOut(1.0f, ui->GetLevelNameText(), 3.0f);
}

void SessionManager::LevelFinish() {
    // Ended first, because both the stage's copy and the later permission request must carry the
    // final time.
    gameSession.EndSession(gameTime, Now());
    // A watched run is never offered for upload, even when it was fetched online.
    if (isOnline && !SharedGameData::Instance().InViewMode() && onlineFlow)
        onlineFlow->OnLevelFinish();
    session->LevelFinish(*ball, GetSessionCopy());
}

void SessionManager::LevelFail() {
    // Overlapping edge volumes, or the recording limit in the same step, must not end the run
    // twice (two reloads).
    if (State != GameState::GameOn || !session) return;
    // The check above blocks a repeated call only once State has left GameOn, so whatever handles
    // the failure must change it.
    session->LevelFail();
}

// Null during a replay and before a stage exists. The stage stays owned here, so the pointer is
// valid only until the stage is replaced.
RunRecorder* SessionManager::GetRecorder() const {
    return dynamic_cast<SessionPlayStage*>(session.get());
}

const Com::Quarnel::SharedData::SharedTrackSession* SessionManager::GetReplayedRun() const {
    const auto* stage = dynamic_cast<const SessionViewStage*>(session.get());
    return stage ? &stage->GetSharedTrackSession() : nullptr;
}

void SessionManager::RetryNetwork() {
    // There is no flow in a run that began offline, and the call then has no effect.
    if (onlineFlow) onlineFlow->RetryNetwork();
}

void SessionManager::OnTimeoutSetOffline() {
    if (onlineFlow) onlineFlow->OnTimeoutSetOffline();
}

}  // namespace Orbvale
