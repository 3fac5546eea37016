/*
 * Records a played run frame by frame and turns its end into a result panel or a restart.
 * AddTrackSessionFrame grows the recording that LevelFinish shows to the panel and GetTrackData
 * packs, so both see just the frames added before they are called. Either ending first moves the
 * shared GameRun::State on, and the UI may be absent without stopping that.
 */
#include "session/SessionPlayStage.h"

#include "audio/MusicPlayer.h"
#include "ball/BallController.h"
#include "ball/LocalPlayerInput.h"
#include "camera/FollowBall.h"
#include "data/Levels.h"
#include "engine/physics/Rigidbody.h"
#include "run/ShowMessageDisplayArgs.h"
#include "session/SessionManager.h"
#include "session/TrackData.h"
#include "ui/Localization.h"
#include "ui/UIController.h"

#include <limits>
#include <utility>

namespace Orbvale {

namespace sd = Com::Quarnel::SharedData;

SessionPlayStage::SessionPlayStage(SessionManager& manager, LocalPlayerInput* input,
                                   BallController& ball, FollowBall* follow,
                                   sd::TrackSession trackSession)
    : SessionBase(manager, input, ball, follow), trackSession(std::move(trackSession)) {}

// A stage without an input source still records: its frames carry zero pressure and no brake. The
// full-recording failure goes through the manager, not straight to this class's LevelFail.
void SessionPlayStage::AddTrackSessionFrame() {
    const Engine::Vector3 position = ball.GetTransform().GetPosition();
    trackSession.AddFrame(session.GetGameTime(), position.x, position.y, position.z,
                          input ? input->GetXAxisPressure() : 0.0f,
                          input ? input->GetBrakeOn() : false);
    // Frame ids are 16-bit: a run that fills the recording cannot go on being recorded, and a
    // run that is not recorded whole could never be replayed or verified.
    if (static_cast<std::size_t>(trackSession.FrameCount()) >= sd::MaxFrames) session.LevelFail();
}

void SessionPlayStage::LevelFinish(BallController& finishedBall,
                                   const Com::Quarnel::Tallyo::DTO::GameSession& record) {
    GameRun::State = GameState::SavingRecord;
    finishedBall.OnFinish();
    // With no stored time the limit is the largest float, so a first finish at 42.5 attaches the
    // record. Against a stored 42.5 it does not, as the comparison is strict.
    const float best =
        Levels::LoadRecordTime(levelname).value_or(std::numeric_limits<float>::max());
    ShowMessageDisplayArgs args;
    args.Message = Localization::GetText("Goal!");
    args.Panel = Panel::Success;
    args.Timer = 3;
    args.GameTime = session.GetGameTime();
    if (args.GameTime < best) args.Record = record;
    // Only the address is handed over, so this stage must outlive every use of it.
    args.TrackSession = &trackSession;
    if (UIController* ui = session.GetUI()) ui->ShowMessageDisplayPanel(std::move(args));
}

void SessionPlayStage::LevelFail() {
    if (follow) follow->Follow = false;
    if (MusicPlayer* music = session.GetMusic()) music->SaveCurrentTime(true);
    GameRun::State = GameState::GameFail;
    if (UIController* ui = session.GetUI()) ui->ShowFailAndRestart(1.0f);
}

Com::Quarnel::Tallyo::Bytes SessionPlayStage::GetTrackData() const {
    return PackTrackData(trackSession);
}

}  // namespace Orbvale
