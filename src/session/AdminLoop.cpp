/*
 * Runs one routine that repeatedly fetches an uploaded run, replays it in its level, judges it and
 * sends back the verdict. Loop awaits Ask, Check and Deliver in turn, and each hands its result
 * back through a reference into Loop's frame, which stays alive while it waits. Service callbacks
 * record the answer in flags that the routines poll once a frame. The recording reaches the level
 * through SharedGameData, filled in before the scene loads, and the end of the replay is read from
 * GameRun::State.
 */
#include "session/AdminLoop.h"

#include "ball/AdminVerifyControls.h"
#include "data/Levels.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "leaderboard/client/TallyoApi.h"
#include "leaderboard/controller/NetworkController.h"
#include "run/GameRun.h"
#include "run/SceneNames.h"
#include "run/SharedGameData.h"
#include "run/records/TrackSession.h"
#include "session/SessionManager.h"
#include "session/TrackData.h"

#include <spdlog/spdlog.h>

#include <utility>

namespace Orbvale {

namespace {

namespace Tallyo = Com::Quarnel::Tallyo;
using Com::Quarnel::SharedData::TrackSession;

// Game seconds a replay may take beyond its recording: the wait before a view stage starts,
// and some to spare. The check itself ends a run one step after its recording.
constexpr double ReplayLeadSeconds = 3.0;

// The loop waits frame by frame rather than with WaitUntil: g++ 12 destroys the condition of a
// WaitUntil written in the co_await expression twice.

bool HasEnded() {
    // The state is process-wide, so an end left by the previous check would count for the next
    // one; ResetProcess, when set, clears it before each pass.
    return GameRun::State == GameState::GameFinish || GameRun::State == GameState::GameFail;
}

}  // namespace

// Both flags false means still waiting. An answer without a run leaves the cause in error; away
// covers a timeout as well as an unreadable reply.
struct AdminLoop::Reply {
    bool answered = false;
    bool away = false;
    std::optional<Tallyo::DTO::GameSession> run;
    Tallyo::ErrorType error = Tallyo::ErrorType::None;
};

AdminLoop::AdminLoop(Settings loopSettings) : settings(std::move(loopSettings)) {}

AdminLoop::~AdminLoop() = default;

void AdminLoop::Awake() {
    // Check loads scenes while Loop is running on this very object, so the object has to outlive
    // each load.
    GetScene().KeepAcrossLoads(GetGameObject());
    transport = &GetGameObject().AddComponent<Tallyo::HttpClient::NetworkController>();
}

void AdminLoop::Start() {
    StartRoutine(Loop());
}

// Replaces the previous client, so a reference from an earlier call dangles after this one. Needs
// the transport that Awake sets.
Tallyo::TallyoApi& AdminLoop::Api() {
    api = std::make_unique<Tallyo::TallyoApi>(settings.ServiceUrl, WebTimeoutMilliseconds,
                                              *transport, settings.Keys.ClientKeys,
                                              settings.Keys.ServicePublicKey);
    return *api;
}

Engine::Routine AdminLoop::Loop() {
    bool serviceAway = false;
    while (!done) {
        // Has to come before Ask: the reset drops the administrator channel, and Ask then builds
        // its client anew.
        if (settings.ResetProcess) settings.ResetProcess();
        Reply reply;
        co_await Ask(reply);
        if (reply.away) {
            // Warns once per outage, since serviceAway carries over from pass to pass.
            if (!serviceAway)
                spdlog::warn("the service at {} does not answer", settings.ServiceUrl);
            serviceAway = true;
            co_await Rest(AwaySeconds);
            continue;
        }
        if (serviceAway) spdlog::info("the service answers again");
        serviceAway = false;
        if (!reply.run) {
            // Having no run to check is the normal idle case and is not logged.
            if (reply.error != Tallyo::ErrorType::NoSearchResults) {
                spdlog::warn("the service handed out no run: error {}",
                             static_cast<int>(reply.error));
            }
            co_await Rest(IdleSeconds);
            continue;
        }

        AdminVerdict verdict;
        co_await Check(*reply.run, verdict);
        spdlog::info("run {} on {}: {} ({})", reply.run->GameSessionID.ToString(),
                     reply.run->BoardName.value_or(""),
                     verdict.Verdict == Tallyo::DTO::Status::Valid ? "Valid" : "Invalid",
                     verdict.Reason);
        bool delivered = false;
        co_await Deliver(*reply.run, verdict, delivered);
        if (delivered) ++verdictsDelivered;
        // Set whether or not the verdict was delivered, so Once never judges a second run.
        if (settings.Once) done = true;
    }
}

Engine::Routine AdminLoop::Ask(Reply& reply) {
    Tallyo::TallyoApi& client = Api();
    // The subscriptions are made before the request goes out and live in this routine's frame, so
    // they end with it, ahead of the Api() call that replaces the client.
    const Engine::Subscription onRun =
        client.OnAdminResponseGameSession.Subscribe([&](const auto& args) {
            reply.answered = true;
            reply.error = args.Error();
            if (args.Success() && args.GameSession()) reply.run = args.GameSession();
        });
    const Engine::Subscription onTimeout =
        client.OnNetworkTimeout.Subscribe([&] { reply.away = true; });
    const Engine::Subscription onFailure =
        client.OnException.Subscribe([&](const std::exception& failure) {
            spdlog::error("the service's reply cannot be read: {}", failure.what());
            // Treated like no answer, so Loop pauses for AwaySeconds and asks again.
            reply.away = true;
        });
    client.AdminGetUnverifiedSession();
    awaitingReply = true;
    while (!reply.answered && !reply.away) co_await Engine::NextFrame{};
    awaitingReply = false;
}

Engine::Routine AdminLoop::Rest(float seconds) {
    resting = true;
    co_await Engine::WaitForSeconds{seconds};
    resting = false;
}

Engine::Routine AdminLoop::Check(const Tallyo::DTO::GameSession& run, AdminVerdict& verdict) {
    const std::string board = run.BoardName.value_or("");
    const auto level = Levels::Instance().GetLevelInfoData(board);
    if (!level || !level->HasLeaderBoard) {
        verdict = AdminVerdict::Invalid("\"" + board + "\" is no leaderboard level of this game");
        co_return;
    }
    std::shared_ptr<const TrackSession> recording;
    try {
        // Unpacking throws on data it cannot read; caught here, that becomes a verdict on the run
        // instead of an exception leaving the routine.
        recording = std::make_shared<const TrackSession>(UnpackTrackData<TrackSession>(run.Data));
    } catch (const std::exception& failure) {
        verdict =
            AdminVerdict::Invalid(std::string("the recording cannot be read: ") + failure.what());
        co_return;
    }
    if (recording->FrameCount() == 0) {
        verdict = AdminVerdict::Invalid("the recording is empty");
        co_return;
    }

    SharedGameData& shared = SharedGameData::Instance();
    shared.Mode = GameMode::AdminVerifyStage;
    shared.SuppliedRun = recording;
    // Raised only after the early returns above, none of which would lower it again.
    checking = true;
    GetRuntime().LoadScene(board);
    co_await Engine::NextFrame{};
    Engine::Scene* scene = &GetRuntime().GetActiveScene();
    // A recording of 500 frames gets 3 seconds plus 502 fixed steps of game time.
    const double limit = GetTime().GetTime() + ReplayLeadSeconds +
                         Engine::Time::FixedDeltaTime * (recording->FrameCount() + 2.0);
    // Stops on whichever comes first: the run's end, another scene becoming active, or the time
    // limit.
    while (!HasEnded() && &GetRuntime().GetActiveScene() == scene && GetTime().GetTime() <= limit) {
        co_await Engine::NextFrame{};
    }

    // If another scene has become active, the old pointer is only compared, not followed, because
    // its scene may be gone.
    auto* session = scene == &GetRuntime().GetActiveScene()
                        ? scene->FindObjectOfType<SessionManager>()
                        : nullptr;
    auto* check = session ? scene->FindObjectOfType<AdminVerifyControls>() : nullptr;
    if (!check) {
        verdict = AdminVerdict::Invalid("the level did not replay the run");
    } else if (!HasEnded()) {
        verdict = AdminVerdict::Invalid("the replay did not end in its time");
    } else {
        verdict = JudgeReplay(*check, GameRun::State, session->GetGameTime(), run.Score);
    }
    checking = false;
    shared.SuppliedRun = nullptr;
    // Out of the level at once: left running, it would go on to its menus.
    GetRuntime().LoadScene(SceneNames::AdminLoop);
    co_await Engine::NextFrame{};
}

Engine::Routine AdminLoop::Deliver(const Tallyo::DTO::GameSession& run, const AdminVerdict& verdict,
                                   bool& delivered) {
    // The limit is tested only after a failed attempt: one failing at 59 s is followed by a pause
    // to about 61 s and one more try.
    const double giveUpAt = GetTime().GetTime() + VerdictPatienceSeconds;
    while (true) {
        bool answered = false;
        bool away = false;
        Tallyo::TallyoApi& client = Api();
        // Scoped to one attempt, so these subscriptions are gone before the next pass replaces the
        // client.
        const Engine::Subscription onSaved =
            client.OnAdminResponseGameSessionStatusSaved.Subscribe([&](const auto& args) {
                // A refusal counts as an answer too: it is logged and the verdict is not sent
                // again.
                answered = true;
                delivered = args.Success();
                if (!delivered) {
                    spdlog::warn("the service refused the verdict on run {}: error {}",
                                 run.GameSessionID.ToString(), static_cast<int>(args.Error()));
                }
            });
        const Engine::Subscription onTimeout =
            client.OnNetworkTimeout.Subscribe([&] { away = true; });
        const Engine::Subscription onFailure =
            client.OnException.Subscribe([&](const std::exception&) { away = true; });
        client.AdminVerifyGameSession(run.GameSessionID, verdict.Verdict);
        awaitingReply = true;
        while (!answered && !away) co_await Engine::NextFrame{};
        awaitingReply = false;
        if (answered) co_return;
        if (GetTime().GetTime() > giveUpAt) {
            spdlog::warn(
                "the verdict on run {} could not be delivered; the run goes to the next "
                "verifier",
                run.GameSessionID.ToString());
            co_return;
        }
        co_await Rest(AwaySeconds);
    }
}

}  // namespace Orbvale
