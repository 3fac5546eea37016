/*
 * Carries a run through its exchange with the leaderboard service as a chain of steps, one request
 * at a time. Send records the step, starts the time watch and issues the request; the reply
 * handlers ask Answered whether a reply belongs to that step before they act on it. A played run
 * goes from version to connection to game session, and after the finish from permission check to
 * save; a watched run fetches the public run instead of a game session. A request without an
 * answer ends in OnNoAnswer, after which the player picks RetryNetwork or OnTimeoutSetOffline.
 */
#include "session/OnlineSession.h"

#include "data/CurrentPlayer.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "leaderboard/controller/NetworkController.h"
#include "leaderboard/records/PublicGameSessionKeys.h"
#include "session/SessionBase.h"
#include "session/SessionManager.h"
#include "run/SharedGameData.h"
#include "run/records/FrameLimit.h"
#include "run/records/SharedTrackSession.h"
#include "toolbox/compression/Compression.h"
#include "toolbox/crypto/Encryption.h"
#include "toolbox/serialization/Serialization.h"
#include "ui/UIController.h"
#include "run/SceneNames.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <stdexcept>
#include <utility>

namespace Orbvale {

namespace Tallyo = Com::Quarnel::Tallyo;
namespace sd = Com::Quarnel::SharedData;
namespace pt = Com::Quarnel::PackrelToolbox;

namespace {

Tallyo::Guid OnlinePlayerId() {
    const auto& player = CurrentPlayer::PlayerInfo().OnlinePlayer;
    return player ? player->PlayerID : Tallyo::Guid();
}

// A run that can be replayed as it stands: frames 0 … n − 1 within the recording limit, each
// steering value finite and within −1 … +1, as every played run's are.
bool IsReplayable(const sd::SharedTrackSession& run) {
    const std::size_t count = run.Frames.Count();
    if (count == 0 || count > sd::MaxFrames) return false;
    for (const auto& [id, frame] : run.Frames) {
        // Bounding each key by the count rules out gaps: three frames keyed 0, 1 and 3 fail
        // because 3 is not below 3. The frame's own FrameId must agree with its key as well.
        if (id < 0 || static_cast<std::size_t>(id) >= count || frame.FrameId != id) return false;
        // The finite check is needed for NaN, which compares false with everything and would pass
        // the range test alone.
        if (!std::isfinite(frame.XAxisPressure) || std::fabs(frame.XAxisPressure) > 1.0f)
            return false;
    }
    return true;
}

// The public run in its replayable form: decrypted with the keys of this viewer and this run,
// decompressed, read and checked. Throws std::runtime_error saying what is wrong.
sd::SharedTrackSession ReadPublicRun(const Tallyo::DTO::GameSession& published) {
    const auto keys =
        Tallyo::GetKeysForPublicGameSession(OnlinePlayerId(), published.GameSessionID);
    auto run = pt::Serialization::Deserialize<sd::SharedTrackSession>(pt::Compression::Decompress(
        pt::Crypto::Encryption::Instance().Decrypt(published.Data, keys)));
    // Thrown like a decoding error, so the caller's single catch handles both and leaves the run
    // without a stage.
    if (!IsReplayable(run)) throw std::runtime_error("its frames cannot be replayed");
    return run;
}

}  // namespace

OnlineSession::OnlineSession(SessionManager& manager,
                             Tallyo::HttpClient::NetworkController& networkController)
    : manager(manager), networkController(networkController) {}

void OnlineSession::Begin() {
    network = std::make_unique<Tallyo::TallyoApi>(networkController.ClientURL(),
                                                  networkController.WebRequestTimeOutInMilliseconds,
                                                  networkController);
    Tallyo::TallyoApi& api = *network;
    // The handlers capture this object, and the stored subscriptions keep them connected until the
    // list is cleared.
    subscriptions.push_back(api.OnResponseVersion.Subscribe(
        [this](std::int32_t version) { OnResponseVersion(version); }));
    subscriptions.push_back(api.OnNetworkTimeout.Subscribe([this] {
        // The request is ended before the loss is reported, so a second failure event for it finds
        // nothing outstanding and is ignored.
        if (pending.IsOutstanding()) {
            pending.End();
            OnNoAnswer();
        }
    }));
    // An empty reply is no answer either.
    subscriptions.push_back(api.OnException.Subscribe([this](const std::exception&) {
        if (pending.IsOutstanding()) {
            pending.End();
            OnNoAnswer();
        }
    }));
    subscriptions.push_back(api.OnResponseNewGameSessionMessage.Subscribe(
        [this](const auto& args) { OnResponseNewGameSessionMessage(args); }));
    subscriptions.push_back(api.OnResponseGetPublicGameSession.Subscribe(
        [this](const auto& args) { OnResponseGetPublicGameSession(args); }));
    subscriptions.push_back(api.OnResponseCanSendSessionMessage.Subscribe(
        [this](const auto& args) { OnResponseCanSendSessionMessage(args); }));
    subscriptions.push_back(api.OnResponseSavedGameSessionMessage.Subscribe(
        [this](const auto& args) { OnResponseSavedGameSessionMessage(args); }));
    Send(Step::Version);
}

// The step and the watch are set before the request goes out, because a reply may come back inside
// the call itself, as with a connection that already exists. Set afterwards, Answered would take
// that reply for a stale one.
void OnlineSession::Send(Step next) {
    step = next;
    pending.Begin(manager, networkController.WebRequestTimeOutInMilliseconds,
                  [this] { OnNoAnswer(); });
    switch (next) {
        case Step::Version:
            network->RequestVersion();
            break;
        case Step::Connection:
            network->CreateNewConnection(networkController.ClientURL(),
                                         [this](std::int32_t connectionId) {
                                             // This callback is not one of the subscriptions, so
                                             // clearing those does not stop it; Answered turns it
                                             // away once the step is over or the player has gone
                                             // offline.
                                             if (!Answered(Step::Connection)) return;
                                             // A failed handshake is no answer: no second try.
                                             if (connectionId == -1) {
                                                 OnNoAnswer();
                                                 return;
                                             }
                                             PlayOnline();
                                         });
            break;
        case Step::GameSession:
            network->RequestStartNewGameSession(manager.GetScene().GetName(), OnlinePlayerId());
            break;
        case Step::PublicRun:
            network->RequestGetPublicGameSession(SharedGameData::Instance().ViewGameSessionId,
                                                 OnlinePlayerId());
            break;
        case Step::CanSend:
            network->RequestCanSendGameSession(manager.GetGameSession(), OnlinePlayerId());
            break;
        case Step::Save:
            network->RequestSendGameSession(*upload, OnlinePlayerId(), savePermission);
            break;
        case Step::None:
            // Nothing is asked in this step, so the watch started above is ended again.
            pending.End();
            break;
    }
}

// Accepts one reply per request: the first ends the watch, so a duplicate finds nothing
// outstanding. A late game session reply that arrives during CanSend fails the step comparison and
// leaves the watch running.
bool OnlineSession::Answered(Step answered) {
    if (!pending.IsOutstanding() || step != answered) return false;
    pending.End();
    return true;
}

void OnlineSession::OnNoAnswer() {
    // Kept because a lost save may be retried after State has left SavingRecord, when State alone
    // no longer tells what was lost.
    lostStep = step;
    if (UIController* ui = manager.GetUI()) ui->ShowIsOfflineMessage(true);
}

void OnlineSession::OnResponseVersion(std::int32_t version) {
    if (!Answered(Step::Version)) return;
    if (version != SessionManager::Version) {
        manager.GetRuntime().LoadScene(SceneNames::WrongVersion);
        return;
    }
    manager.SetOnline(true);
    // The client calls back at once when the process already holds a connection.
    Send(Step::Connection);
}

void OnlineSession::PlayOnline() {
    switch (SharedGameData::Instance().Mode) {
        case GameMode::ViewOnlineStage:
            Send(Step::PublicRun);
            break;
        case GameMode::SinglePlayer:
            Send(Step::GameSession);
            break;
        default:
            break;
    }
}

void OnlineSession::OnResponseNewGameSessionMessage(
    const Tallyo::Networking::ResponseNewGameSessionMessageArgs& args) {
    if (!Answered(Step::GameSession)) return;
    if (!args.Success() || !args.GameSession()) {
        spdlog::warn("scene \"{}\": the leaderboard refused a game session (error {})",
                     manager.GetScene().GetName(), static_cast<int>(args.Error()));
        // A refusal before the start is handled like a missing answer: the player can retry from
        // the version check or play offline.
        OnNoAnswer();
        return;
    }
    // Taken together with the service's start time below; Now needs the pair to convert time
    // passed on the device into service time.
    sessionArrived = std::chrono::steady_clock::now();
    sessionStartOnService = args.GameSession()->StartTime;
    manager.SetGameSession(*args.GameSession());
    // The stage must exist before the start routine runs, since StartGame does nothing without
    // one.
    manager.MakePlayStage();
    manager.StartGameRoutine();
}

void OnlineSession::OnResponseGetPublicGameSession(
    const Tallyo::Networking::ResponseGetPublicGameSessionArgs& args) {
    if (!Answered(Step::PublicRun)) return;
    // Without a stage the session manager shows "Replay not available" and goes back.
    if (!args.Success() || !args.PublicGameSession()) {
        spdlog::warn("the public run {} was refused (error {})",
                     SharedGameData::Instance().ViewGameSessionId.ToString(),
                     static_cast<int>(args.Error()));
        manager.StartGameRoutine();
        return;
    }
    try {
        sd::SharedTrackSession run = ReadPublicRun(*args.PublicGameSession());
        // A replay runs on a fresh local session, not on the published one.
        manager.SetGameSession(manager.GetNewGameSession(manager.GetScene().GetName()));
        manager.MakeViewStage(std::move(run));
    } catch (const std::exception& error) {
        spdlog::warn("the public run {} cannot be replayed: {}",
                     args.PublicGameSession()->GameSessionID.ToString(), error.what());
    }
    manager.StartGameRoutine();
}

void OnlineSession::OnLevelFinish() {
    manager.StartRoutine(CanSendGameSession(CanSendDelaySeconds));
}

Engine::Routine OnlineSession::CanSendGameSession(float seconds) {
    co_await Engine::WaitForSeconds{seconds};
    // Checked after the wait, because the player may have gone offline during it.
    if (!offline) Send(Step::CanSend);
}

void OnlineSession::OnResponseCanSendSessionMessage(
    const Tallyo::Networking::ResponseCanSendSessionMessageArgs& args) {
    if (!Answered(Step::CanSend)) return;
    checkAnswered = true;
    // A leave without the permission to save with is a refusal.
    if (args.Success() && args.SavePermission()) {
        // The copy is kept in upload with its track data, so that a resend or a retry after a lost
        // answer sends the same run with the same permission.
        Tallyo::DTO::GameSession copy = manager.GetSessionCopy();
        copy.Data = manager.GetSession()->GetTrackData();
        upload = std::move(copy);
        savePermission = *args.SavePermission();
        Send(Step::Save);
    }
    if (UIController* ui = manager.GetUI()) ui->SetOnlineSuccessPanel(args);
    // Started without waiting for the save's reply, so the run can reach GameFinish while the
    // upload is still under way.
    manager.StartRoutine(FinishAfterResultSaved());
}

void OnlineSession::OnResponseSavedGameSessionMessage(
    const Tallyo::Networking::ResponseArgs& args) {
    if (!Answered(Step::Save)) return;
    if (args.Success()) {
        sendFails = 0;
        uploadSaved = true;
        return;
    }
    // With MaxSaveResends at 3, the first refusal raises sendFails to 1 and the third to 3, each
    // followed by another send; the fourth refusal gives up. A run is thus sent four times at
    // most, unless the player retries.
    if (sendFails >= MaxSaveResends) {
        spdlog::warn("scene \"{}\": the leaderboard refused the run {} times; it is not saved",
                     manager.GetScene().GetName(), sendFails + 1);
        uploadSaved = false;
        return;
    }
    ++sendFails;
    Send(Step::Save);
}

Engine::Routine OnlineSession::FinishAfterResultSaved() {
    UIController* ui = manager.GetUI();
    while (ui && !ui->IsResultSaved())
        co_await Engine::WaitForSeconds{UIController::SaveStepSeconds};
    // State is tested again because it may have changed during the wait; a later state is left as
    // it is.
    if (GameRun::State == GameState::SavingRecord)
        GameRun::State = GameState::GameFinish;
}

void OnlineSession::OnSessionRefused() {
    // Drops the old time base, so Now falls back to the device clock until a new session arrives.
    // The connection is still in place, so only the session is asked for again.
    sessionArrived.reset();
    Send(Step::GameSession);
}

void OnlineSession::RetryNetwork() {
    if (offline || pending.IsOutstanding()) return;
    switch (GameRun::State) {
        case GameState::PreStart:
            // Before the start the whole chain runs again from the version check, whichever of its
            // steps was lost.
            Send(Step::Version);
            break;
        case GameState::SavingRecord:
            Send(Step::CanSend);
            break;
        default:
            // The permission is for one save, so sending the same save again is harmless.
            if (lostStep == Step::Save) Send(Step::Save);
            break;
    }
}

void OnlineSession::OnTimeoutSetOffline() {
    offline = true;
    pending.End();
    // Done before the offline game starts, so that SessionManager takes its time from the device
    // clock and replaces a refused session locally instead of asking here.
    manager.SetOnline(false);
    // Replies still on their way reach nobody.
    subscriptions.clear();
    switch (GameRun::State) {
        case GameState::PreStart:
            manager.StartOfflineGame();
            break;
        case GameState::SavingRecord:
            manager.StartRoutine(FinishAfterResultSaved());
            break;
        default:
            break;
    }
}

// Both outcomes of a save count as settled, since uploadSaved then holds true or false. An
// answered check without an upload means the service gave no permission. While a save is under way
// upload is set but uploadSaved is empty, so the result is false.
bool OnlineSession::IsUploadSettled() const {
    // Only a played run is uploaded.
    return SharedGameData::Instance().InViewMode() || offline || uploadSaved.has_value() ||
           (checkAnswered && !upload);
}

Tallyo::DateTime OnlineSession::Now() const {
    if (!sessionArrived) return Tallyo::DateTime::UtcNow();
    const auto elapsed = std::chrono::steady_clock::now() - *sessionArrived;
    // If the service's start time is 12:00:00 and nine seconds have passed since the session
    // arrived, this gives 12:00:09. The steady clock ignores changes to the device's time.
    return sessionStartOnService + std::chrono::duration_cast<pt::Serialization::TimeSpan>(elapsed);
}

}  // namespace Orbvale
