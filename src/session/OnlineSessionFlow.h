#pragma once

namespace Orbvale {

class SessionManager;

// The online half of a run: version check, online game session, upload of the finished run,
// fetching a public run, retry and fall-back to offline. The session manager hands it the run
// at the points below; without a flow installed every run is played offline.
class OnlineSessionFlow {
public:
    virtual ~OnlineSessionFlow() = default;

    // Before the first frame, when the run qualifies for online play. The flow makes the stage
    // (SessionManager::MakePlayStage / MakeViewStage) and calls StartGameRoutine once the
    // service has answered, or StartOfflineGame when the player gives up on the network.
    virtual void Begin(SessionManager& manager) = 0;
    // The run finished online in SinglePlayer mode; the game session holds score and end time.
    virtual void OnLevelFinish(SessionManager& manager) = 0;
    // The service's game session refused to start (it was handed out too long ago); the run
    // did not start, and the flow asks for a new session.
    virtual void OnSessionRefused(SessionManager& manager) = 0;
    // The HUD's offline panel: try the current step again, or go on offline.
    virtual void RetryNetwork(SessionManager& manager) = 0;
    virtual void OnTimeoutSetOffline(SessionManager& manager) = 0;
};

}  // namespace Orbvale
