#pragma once

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "leaderboard/records/GameSession.h"
#include "run/GameRun.h"
#include "run/GameState.h"
#include "run/records/SharedTrackSession.h"
#include "run/records/TrackSession.h"
#include "session/SessionBase.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class ComponentRegistry;
class Transform;
}  // namespace Engine

namespace Orbvale {

class BallController;
class FollowBall;
class LevelItemData;
class LocalPlayerInput;
class MusicPlayer;
class OnlineSession;
class UIController;

// Drives one attempt at a level, from the moment its objects exist until the run has ended:
// makes the ball, makes the stage that records or replays the run, runs the tutorial or the
// countdown, keeps the run's clock and turns a finish or a fall into the end of the run.
// Scene files write
//     {"type": "SessionManager", "startLocation": "Start", "ballTemplate": "Ball",
//      "preStartAction": "ShowTurnPhone", "countDown": 3}
class SessionManager : public Engine::Component, public GameRun {
public:
    // Protocol version the game expects from the leaderboard service.
    static constexpr std::int32_t Version = 1;
    // Delay of the countdown sounds and length of the message animation, in seconds.
    static constexpr float CountDownAnimationTime = 0.5f;
    // Seconds the "Replay not available" message shows before a view without a run leaves.
    static constexpr float ReplayNotAvailableSeconds = 2.0f;

    std::int32_t countDown = 3;
    Engine::Transform* startLocation = nullptr;
    // Must start kinematic.
    Engine::Prefab ballTemplate;
    PreStartAction preStartAction = PreStartAction::None;

    static void Register(Engine::ComponentRegistry& registry);

    SessionManager();
    ~SessionManager() override;

    float GetGameTime() const override { return gameTime; }
    const std::shared_ptr<LevelItemData>& GetLevelData() const override { return levelData; }
    UIController* GetUI() const { return ui; }
    BallController* GetBall() const { return ball; }
    // The active stage; null until one is made.
    SessionBase* GetSession() const { return session.get(); }
    MusicPlayer* GetMusic() const { return music; }
    Engine::Transform* GetStartLocation() const { return startLocation; }
    bool IsOnline() const override { return isOnline; }
    // The online half of a run that qualifies for it; null for a run played offline.
    const OnlineSession* GetOnlineSession() const { return onlineFlow.get(); }
    void SetOnline(bool value) { isOnline = value; }

    void LevelFinish() override;
    void LevelFail() override;
    RunRecorder* GetRecorder() const override;
    const Com::Quarnel::SharedData::SharedTrackSession* GetReplayedRun() const override;
    void StartOfflineGame();
    // The tutorial or countdown that suits the mode and level, or the start of a replay.
    void StartGameRoutine();
    // Switches to GameOn.
    void StartGame();
    // A local game session for a new run on `board`.
    Com::Quarnel::Tallyo::DTO::GameSession GetNewGameSession(const std::string& board) const;
    Com::Quarnel::Tallyo::DTO::GameSession GetSessionCopy() const { return gameSession; }
    Com::Quarnel::Tallyo::DTO::GameSession& GetGameSession() { return gameSession; }
    void SetGameSession(Com::Quarnel::Tallyo::DTO::GameSession value);

    // The stages, for the offline start and the online flow.
    void MakePlayStage();
    void MakeViewStage(Com::Quarnel::SharedData::SharedTrackSession run);

    // The HUD's offline panel; forwarded to the online half.
    void RetryNetwork() override;
    void OnTimeoutSetOffline() override;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    Engine::Routine WaitAndStartGame(float seconds);
    Engine::Routine ShowPhoneTilt(float seconds);
    Engine::Routine ShowBrakeInstructions(float seconds);
    Engine::Routine RaceCountDown(float seconds);
    Engine::Routine ShowReplayNotAvailable();
    // Whether the level, the player and the mode allow an online run.
    bool QualifiesForOnline() const;
    // The clock a game session is started and ended by: the service's, as the online half
    // counts it on, or the device's.
    Com::Quarnel::Tallyo::DateTime Now() const;
    // False (with the run not started and a fresh session made) when the game session refuses
    // to start.
    bool StartSessionClock();
    void SetText(const char* objectName, const std::string& text);
    // Leaves off the work of the view that cannot change where the administrator's replay goes.
    void RestTheUnwatchedView();

    Engine::RoutineHandle raceCountDown;
    FollowBall* follow = nullptr;
    LocalPlayerInput* input = nullptr;
    MusicPlayer* music = nullptr;
    UIController* ui = nullptr;
    BallController* ball = nullptr;
    Com::Quarnel::Tallyo::DTO::GameSession gameSession;
    std::shared_ptr<LevelItemData> levelData;
    std::unique_ptr<SessionBase> session;
    std::unique_ptr<OnlineSession> onlineFlow;
    bool isOnline = false;
    // Set-up ended early because the advert scene replaces the level.
    bool setUpStopped = false;
    float gameTime = 0.0f;
};

}  // namespace Orbvale
