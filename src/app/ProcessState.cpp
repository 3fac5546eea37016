/*
 * Puts the process-wide holders back one after another, by plain assignment, by clearing, or
 * through the holder's own reset call.
 */
#include "app/ProcessState.h"

#include "audio/AudioControl.h"
#include "audio/CurrentMusicTrack.h"
#include "data/CurrentPlayer.h"
#include "data/Levels.h"
#include "leaderboard/client/ProcessConnection.h"
#include "run/GameRun.h"
#include "run/SharedGameData.h"
#include "ui/AdController.h"
#include "ui/HouseAdvert.h"
#include "ui/Localization.h"
#include "ui/SaveScrollValue.h"

namespace Orbvale {

void ResetProcessState() {
    GameRun::State = GameState::PreStart;
    SharedGameData::Instance().Reset();
    CurrentPlayer::Forget();
    CurrentMusicTrack::Reset();
    AudioControl::ForgetSettings();
    AdController::ResetSchedule();
    HouseAdvert::ResetRotation();
    Localization::Forget();
    SaveScrollValue::ScrollSaves().clear();
    Levels::Forget();
    // Assigns an empty value to what Instance() returns, so the holder stays in place and only its
    // contents are replaced.
    Com::Quarnel::Tallyo::ProcessConnection::Instance() = {};
}

}  // namespace Orbvale
