#pragma once

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "leaderboard/client/TallyoApi.h"
#include "leaderboard/controller/RequestWatch.h"
#include "leaderboard/records/GameSession.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Com::Quarnel::Tallyo::HttpClient {
class NetworkController;
}

namespace Orbvale {

class SessionManager;

// The online half of a run: the version check, the connection and a game session from the
// service before the countdown; after the finish the check whether the run may be saved, its
// upload and the places it reached; or, to watch a listed run, the run fetched and decrypted.
// A request without an answer shows the HUD's offline panel, from which the player retries or
// goes on offline. Made by the session manager for a run that qualifies, and owned by it.
class OnlineSession {
public:
    // Seconds from the finish to the question whether the run may be saved.
    static constexpr float CanSendDelaySeconds = 1.5f;
    // A refused save is sent again at most this often.
    static constexpr int MaxSaveResends = 3;

    OnlineSession(SessionManager& manager,
                  Com::Quarnel::Tallyo::HttpClient::NetworkController& networkController);
    OnlineSession(const OnlineSession&) = delete;
    OnlineSession& operator=(const OnlineSession&) = delete;

    // Before the first frame: asks for the protocol version; the stage and the countdown
    // follow once the service has handed out the run.
    void Begin();
    // The run finished; the game session holds its score and end time.
    void OnLevelFinish();
    // The game session refused to start (it came too long ago): asks for a new one.
    void OnSessionRefused();
    // The HUD's offline panel.
    void RetryNetwork();
    void OnTimeoutSetOffline();

    // The service's clock as the device counts on from the moment the game session arrived,
    // so that a device clock set wrong cannot refuse or misdate a run; the device's UTC clock
    // until then.
    Com::Quarnel::Tallyo::DateTime Now() const;

    // The upload's fate: nothing while it is under way (or when there is none to make), then
    // whether the service stored the run.
    const std::optional<bool>& GetUploadSaved() const { return uploadSaved; }
    // Nothing more will be sent for this run: saved, given up, refused or gone offline.
    bool IsUploadSettled() const;

private:
    enum class Step { None, Version, Connection, GameSession, PublicRun, CanSend, Save };

    void Send(Step step);
    void PlayOnline();
    // The answer to the request under way has come; false for a stale one.
    bool Answered(Step step);
    void OnNoAnswer();
    Engine::Routine CanSendGameSession(float seconds);
    // GameFinish once the HUD has stored a new best too.
    Engine::Routine FinishAfterResultSaved();

    void OnResponseVersion(std::int32_t version);
    void OnResponseNewGameSessionMessage(
        const Com::Quarnel::Tallyo::Networking::ResponseNewGameSessionMessageArgs& args);
    void OnResponseGetPublicGameSession(
        const Com::Quarnel::Tallyo::Networking::ResponseGetPublicGameSessionArgs& args);
    void OnResponseCanSendSessionMessage(
        const Com::Quarnel::Tallyo::Networking::ResponseCanSendSessionMessageArgs& args);
    void OnResponseSavedGameSessionMessage(
        const Com::Quarnel::Tallyo::Networking::ResponseArgs& args);

    SessionManager& manager;
    Com::Quarnel::Tallyo::HttpClient::NetworkController& networkController;
    std::unique_ptr<Com::Quarnel::Tallyo::TallyoApi> network;
    std::vector<Engine::Subscription> subscriptions;
    Com::Quarnel::Tallyo::HttpClient::RequestWatch pending;
    Step step = Step::None;
    // The step whose request had no answer, for a retry.
    Step lostStep = Step::None;
    Com::Quarnel::Tallyo::Guid savePermission;
    std::int32_t sendFails = 0;
    std::optional<Com::Quarnel::Tallyo::DTO::GameSession> upload;
    std::optional<bool> uploadSaved;
    bool checkAnswered = false;
    bool offline = false;
    std::optional<std::chrono::steady_clock::time_point> sessionArrived;
    Com::Quarnel::Tallyo::DateTime sessionStartOnService;
};

}  // namespace Orbvale
