#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "leaderboard/records/AdminKeyFile.h"
#include "leaderboard/records/GameSession.h"
#include "session/AdminVerdict.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Com::Quarnel::Tallyo {
class TallyoApi;
namespace HttpClient {
class NetworkController;
}
}  // namespace Com::Quarnel::Tallyo

namespace Orbvale {

// The administrator's verifier. It asks the service for an uploaded run, replays it in the
// board's own level with the position check (AdminVerifyStage), sends the verdict and asks for
// the next, for as long as it runs. A service that does not answer only makes it wait and ask
// again. It lives on an object kept across scene loads, with the transport beside it.
class AdminLoop : public Engine::Component {
public:
    // Seconds between asks while no run waits, and while the service does not answer.
    static constexpr float IdleSeconds = 0.25f;
    static constexpr float AwaySeconds = 2.0f;
    // A verdict the service does not take in this long is dropped: by then the run's lease
    // has ended and it goes to another verifier.
    static constexpr float VerdictPatienceSeconds = 60.0f;
    static constexpr std::int32_t WebTimeoutMilliseconds = 5000;

    struct Settings {
        std::string ServiceUrl;
        Com::Quarnel::Tallyo::AdminKeyFile Keys;
        // Check one run, deliver its verdict and stop.
        bool Once = false;
        // Returns every process-wide holder of the game to its start, before each run's level:
        // no check depends on the ones before it.
        std::function<void()> ResetProcess;
    };

    explicit AdminLoop(Settings settings);
    ~AdminLoop() override;

    void Awake() override;
    void Start() override;

    // What the loop is about, for its host to pace the frames by. A run's level is being
    // replayed; a request to the service awaits its answer; the loop waits out a pause (no run
    // to check, or no service). Between these it passes from one to the next in a frame or two.
    bool IsChecking() const { return checking; }
    bool IsAwaitingReply() const { return awaitingReply; }
    bool IsResting() const { return resting; }
    // With Once: the run has been judged and its verdict delivered, or given up.
    bool IsDone() const { return done; }
    std::int32_t GetVerdictsDelivered() const { return verdictsDelivered; }

private:
    struct Reply;

    Engine::Routine Loop();
    Engine::Routine Ask(Reply& reply);
    Engine::Routine Check(const Com::Quarnel::Tallyo::DTO::GameSession& run, AdminVerdict& verdict);
    Engine::Routine Deliver(const Com::Quarnel::Tallyo::DTO::GameSession& run,
                            const AdminVerdict& verdict, bool& delivered);
    Engine::Routine Rest(float seconds);
    // A fresh client for each exchange: the process reset drops the administrator channel.
    Com::Quarnel::Tallyo::TallyoApi& Api();

    Settings settings;
    Com::Quarnel::Tallyo::HttpClient::NetworkController* transport = nullptr;
    std::unique_ptr<Com::Quarnel::Tallyo::TallyoApi> api;
    bool checking = false;
    bool awaitingReply = false;
    bool resting = false;
    bool done = false;
    std::int32_t verdictsDelivered = 0;
};

}  // namespace Orbvale
