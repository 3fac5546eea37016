/*
 * Ends a replay in one of two ways, a finish or a fall, both through EndReplay, which sets the
 * shared run state, freezes the ball and shows the closing panel. The recording itself is held
 * unchanged from construction and is only read again when GetTrackData packs it.
 */
#include "session/SessionViewStage.h"

#include "ball/BallController.h"
#include "engine/physics/Rigidbody.h"
#include "run/SharedGameData.h"
#include "run/ShowMessageDisplayArgs.h"
#include "session/SessionManager.h"
#include "session/TrackData.h"
#include "ui/Localization.h"
#include "ui/UIController.h"

#include <utility>

namespace Orbvale {

SessionViewStage::SessionViewStage(SessionManager& manager, LocalPlayerInput* input,
                                   BallController& ball, FollowBall* follow,
                                   Com::Quarnel::SharedData::SharedTrackSession trackSession)
    : SessionBase(manager, input, ball, follow), sharedTrackSession(std::move(trackSession)) {}

// The game session is ignored, so watching a run attaches no record to the message.
void SessionViewStage::LevelFinish(BallController& finishedBall,
                                   const Com::Quarnel::Tallyo::DTO::GameSession&) {
    EndReplay(finishedBall, GameState::GameFinish, "Goal!");
}

void SessionViewStage::LevelFail() {
    EndReplay(ball, GameState::GameFail, Localization::GetText("Replay failed"));
}

// The caller picks the end state and text, while the mode picks the panel: ViewOnlineStage leads
// to Records, any other mode to ReturnToMenu. Without a UI the ball still stops.
void SessionViewStage::EndReplay(BallController& endedBall, GameState end, std::string message) {
    GameRun::State = end;
    // A replay keeps the ball's sounds: only its motion ends.
    Engine::Rigidbody& body = endedBall.GetBody();
    body.SetCollisionDetectionMode(Engine::CollisionDetectionMode::Discrete);
    body.SetKinematic(true);
    ShowMessageDisplayArgs args;
    args.Message = std::move(message);
    args.Panel = SharedGameData::Instance().Mode == GameMode::ViewOnlineStage ? Panel::Records
                                                                              : Panel::ReturnToMenu;
    args.Timer = 1;
    args.GameTime = session.GetGameTime();
    if (UIController* ui = session.GetUI()) ui->ShowMessageDisplayPanel(std::move(args));
}

Com::Quarnel::Tallyo::Bytes SessionViewStage::GetTrackData() const {
    return PackTrackData(sharedTrackSession);
}

}  // namespace Orbvale
