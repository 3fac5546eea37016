// Runs recorded by the game, uploaded as a player would (or as a cheating player would), and
// judged by real verifier processes of the game.
#include "ServiceFixture.h"
#include "StoredRunRecording.h"
#include "engine/support/ChildProcess.h"
#include "engine/support/TemporaryFolder.h"
#include "engine/support/TextFile.h"

#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <random>

namespace {

using namespace ServiceTests;
using Com::Quarnel::SharedData::TrackSession;
using Tallyo::DTO::Status;
namespace Compression = Com::Quarnel::PackrelToolbox::Compression;

using Engine::Testing::ReadText;
using Engine::Testing::WaitForExit;

StoredRunRecording Record(const std::string& level) {
    return RecordStoredRun(ORBVALE_GAME_EXECUTABLE, ORBVALE_RUNS_DIR, level);
}

// Opens the stored form of a run, a compressed serialized session, so that a test can take its
// frames and build a changed run from them.
TrackSession RunOf(const StoredRunRecording& recorded) {
    return ps::Deserialize<TrackSession>(Compression::Decompress(recorded.Data));
}

// The recordings are made once and shared by the whole suite, while each test gets its own
// service, folder, device and player. The order of the members matters: phone is built from
// service, and ada is registered through both.
class Verification : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        recorded = new std::map<std::string, StoredRunRecording>{{"Level1", Record("Level1")},
                                                                 {"Level2", Record("Level2")}};
    }
    static void TearDownTestSuite() { delete recorded; }
    static const StoredRunRecording& Honest(const std::string& level) {
        return recorded->at(level);
    }

    // The members are ready when this body runs, so the service already has its keys. The stream
    // is a temporary that closes at the end of the statement, which leaves the file complete
    // before a verifier is started with it.
    Verification() { std::ofstream(folder / "verifier.keys") << service.AdminKeys().ToText(); }

    // Uploads data as a run on board claiming score; the run's id, or nothing when the service
    // refused the upload.
    std::optional<Guid> Upload(const std::string& board, Bytes data, float score) {
        auto session = phone.StartRun(ada.PlayerID, board);
        if (!session) return std::nullopt;
        // Lets the claimed time and three seconds more pass on the service's clock between start
        // and end: a score of 5.0 moves it by 5000 + 3000 = 8000 ms. The claim is then never
        // longer than the time since the run began.
        service.Clock().Advance(std::chrono::milliseconds(static_cast<int>(score * 1000) + 3000));
        session->EndSession(score);
        // An upload takes two exchanges. The first asks leave to send the run and brings the
        // permission that the second must carry, so a refusal here ends the upload before the data
        // is attached.
        const auto granted = phone.Await(phone.Api().OnResponseCanSendSessionMessage, [&] {
            phone.Api().RequestCanSendGameSession(*session, ada.PlayerID);
        });
        if (!granted || !granted->Success()) return std::nullopt;
        session->Data = std::move(data);
        const auto saved = phone.Await(phone.Api().OnResponseSavedGameSessionMessage, [&] {
            phone.Api().RequestSendGameSession(*session, ada.PlayerID, *granted->SavePermission());
        });
        if (!saved || !saved->Success()) return std::nullopt;
        return session->GameSessionID;
    }

    // A verifier process of the game that checks one run and delivers its verdict.
    pid_t StartVerifier(const std::string& url) {
        // The verifier reads the key file written by the constructor and keeps its data under the
        // test's folder. The caller has to wait for the returned process.
        return Engine::Testing::StartProgram(
            {ORBVALE_GAME_EXECUTABLE, "--headless", "--admin-verify", "--once", "--service-url",
             url, "--admin-keys", (folder / "verifier.keys").string(), "--data-dir",
             (folder / "verifier").string()},
            folder / "verifier.out");
    }
    int VerifyOne() { return WaitForExit(StartVerifier(service.Url())); }

    // Reads the status straight from the database, so states that no list shows, such as Saved and
    // Verifying, can be checked too. A run that isn't stored gives -1.
    Status StatusOf(const Guid& run) const {
        const std::string status =
            service.Query("SELECT status FROM runs WHERE id = " + service.Blob(run));
        return static_cast<Status>(status.empty() ? -1 : std::stoi(status));
    }

    std::vector<Guid> Listed(const std::string& board) {
        std::vector<Guid> runs;
        for (const auto& row : phone.TopList(ada.PlayerID, 0, 0, board)) {
            runs.push_back(row.GameSessionId);
        }
        return runs;
    }

    // A pointer, so that the recordings are made in SetUpTestSuite and not during static
    // initialization, before any test is chosen.
    static inline std::map<std::string, StoredRunRecording>* recorded = nullptr;
    Engine::Testing::TemporaryFolder folder;
    RunningService service;
    Device phone{service};
    Tallyo::DTO::Player ada = phone.Register(service, "ada");
};

// Each case is uploaded and judged before the next is uploaded, so the single run a verifier takes
// is the one just sent.
TEST_F(Verification, OnlyTheHonestRunIsListed) {
    // Steering at random, with the positions a cheat would make up, claiming 5 s.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> steer(-1.0f, 1.0f);
    TrackSession madeUp;
    // 250 steps of 0.02 s put the last frame at 4.98 s, which agrees with the 5 s claimed. The
    // times are plausible, so the steering and positions have to give the run away.
    for (int step = 0; step < 250; ++step) {
        madeUp.AddFrame(0.02f * static_cast<float>(step), 0, 0, 0.1f * static_cast<float>(step),
                        steer(random), false);
    }
    // A real run cut short, claiming the time of the part that is left.
    TrackSession cut;
    const TrackSession whole = RunOf(Honest("Level1"));
    // Keeps the first three fifths, rounded down: of 1001 frames, 3003 / 5 leaves 600. The score
    // claimed for them below is 0.02 s a frame, here 12 s.
    for (std::int32_t step = 0; step < whole.FrameCount() * 3 / 5; ++step) {
        const auto& frame = whole.Frames.At(step);
        cut.AddFrame(frame.Seconds, frame.PositionX, frame.PositionY, frame.PositionZ,
                     frame.XAxisPressure, frame.BrakeOn);
    }
    // Score is the time claimed at upload and Expected the status after the verdict. The last case
    // sends an unchanged recording and lowers only the claim, by 0.04 s or two frames, so the
    // claimed time itself must be checked against the run.
    const struct {
        const char* Case;
        std::string Board;
        Bytes Data;
        float Score;
        Status Expected;
    } cases[] = {
        {"the honest run", "Level1", Honest("Level1").Data, Honest("Level1").Score, Status::Valid},
        {"random steering", "Level1", Compressed(madeUp), 5.0f, Status::Invalid},
        {"a truncated run", "Level1", Compressed(cut), 0.02f * cut.FrameCount(), Status::Invalid},
        {"another level's run", "Level2", Honest("Level1").Data, Honest("Level1").Score,
         Status::Invalid},
        {"a better time than it reaches", "Level2", Honest("Level2").Data,
         Honest("Level2").Score - 0.04f, Status::Invalid},
    };
    std::vector<Guid> valid;
    for (const auto& each : cases) {
        const auto run = Upload(each.Board, each.Data, each.Score);
        ASSERT_TRUE(run) << each.Case;
        // An upload is accepted whatever the run is worth; only the verifier's verdict moves it on
        // from Saved.
        EXPECT_EQ(StatusOf(*run), Status::Saved) << each.Case;
        // Exit code 0 means that a verdict was delivered, not that the run was good, so it is
        // expected for the invalid runs as well.
        EXPECT_EQ(VerifyOne(), 0) << each.Case << "\n" << ReadText(folder / "verifier.out");
        EXPECT_EQ(StatusOf(*run), each.Expected) << each.Case;
        if (each.Expected == Status::Valid) valid.push_back(*run);
    }
    // Comparing the whole list also shows that the rejected runs on this board are missing from
    // it.
    EXPECT_EQ(Listed("Level1"), valid);
    EXPECT_TRUE(Listed("Level2").empty());
}

TEST_F(Verification, AServiceRestartLosesNoQueuedRun) {
    const auto run = Upload("Level2", Honest("Level2").Data, Honest("Level2").Score);
    ASSERT_TRUE(run);
    // The run is uploaded before the restart and judged after it, so the queue must outlive the
    // service that took the upload.
    service.Restart();
    EXPECT_EQ(VerifyOne(), 0);
    EXPECT_EQ(StatusOf(*run), Status::Valid);
    EXPECT_EQ(Listed("Level2"), std::vector<Guid>{*run});
}

TEST_F(Verification, AVerifierWaitsForAServiceThatIsAwayAndGoesOn) {
    const auto run = Upload("Level2", Honest("Level2").Data, Honest("Level2").Score);
    ASSERT_TRUE(run);
    service.Stop();
    const pid_t verifier = StartVerifier(service.Url());
    // It asks every two seconds and is told nothing.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    // With WNOHANG, waitpid returns 0 while the child is still running and its id once it has
    // ended.
    EXPECT_EQ(::waitpid(verifier, nullptr, WNOHANG), 0) << "the verifier gave up";
    // The verifier keeps the address it was given at its start, so the service has to come back at
    // the same one for the run to be judged.
    service.Start();
    EXPECT_EQ(WaitForExit(verifier), 0);
    EXPECT_EQ(StatusOf(*run), Status::Valid);
}

// Between the verifier and the service: passes the first request on and kills the verifier
// when its second (the verdict) comes, so the verdict never arrives.
class KillingProxy {
public:
    explicit KillingProxy(std::string serviceUrl) : upstream(std::move(serviceUrl)) {
        server.Put("/Tallyo", [this](const httplib::Request& request, httplib::Response& reply) {
            // The counter is read before it is raised: the first request sees 0 and is passed on,
            // each later one sees 1 or more and ends here.
            if (requests++ > 0) {
                ::kill(verifier.load(), SIGKILL);
                reply.status = 503;
                return;
            }
            const auto at = upstream.find("//") + 2;
            const auto colon = upstream.find(':', at);
            httplib::Client client(upstream.substr(at, colon - at),
                                   std::stoi(upstream.substr(colon + 1)));
            const auto answer = client.Put("/Tallyo", request.body, "application/octet-stream");
            reply.status = answer ? answer->status : 502;
            if (answer) reply.set_content(answer->body, "application/octet-stream");
        });
        // Binding comes before the thread starts, so the port is known and Url() is usable as soon
        // as the constructor returns.
        port = server.bind_to_any_port("127.0.0.1");
        serving = std::thread([this] { server.listen_after_bind(); });
    }
    // stop() makes listen_after_bind return, which lets the join finish. The handler uses members
    // of this object, so the thread must be over before they are destroyed.
    ~KillingProxy() {
        server.stop();
        serving.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/Tallyo"; }
    // The process id exists only after the verifier was started with Url(), so it is handed over
    // afterwards, and must be here before the second request arrives. It is atomic because the
    // server's threads read it.
    void Guard(pid_t process) { verifier = process; }

private:
    std::string upstream;
    httplib::Server server;
    std::atomic<int> requests{0};
    std::atomic<pid_t> verifier{0};
    int port = 0;
    std::thread serving;
};

TEST_F(Verification, AVerifierKilledBeforeItsVerdictLeavesItsRunToTheNext) {
    const StoredRunRecording& honest = Honest("Level1");
    const auto run = Upload("Level1", honest.Data, honest.Score);
    ASSERT_TRUE(run);
    {
        KillingProxy proxy(service.Url());
        const pid_t verifier = StartVerifier(proxy.Url());
        proxy.Guard(verifier);
        // A process ended by a signal is reported as 128 plus the signal's number, here 128 + 9 =
        // 137. An ordinary exit would mean the verifier was not killed.
        EXPECT_EQ(WaitForExit(verifier), 128 + SIGKILL);
    }
    EXPECT_EQ(StatusOf(*run), Status::Verifying);
    // Nobody else gets the run while its lease lasts; then the next verifier does.
    const auto lease = std::chrono::milliseconds(60'000 + static_cast<int>(honest.Score * 100));
    service.Clock().Advance(lease - std::chrono::seconds(1));
    EXPECT_EQ(StatusOf(*run), Status::Verifying);
    service.Clock().Advance(std::chrono::seconds(2));
    EXPECT_EQ(VerifyOne(), 0);
    EXPECT_EQ(StatusOf(*run), Status::Valid);
    EXPECT_EQ(Listed("Level1"), std::vector<Guid>{*run});
}

// The service's own verifier, started with it, lists an honest run without anyone's help.
TEST(OwnVerifiers, TheServicesVerifierListsAnHonestRun) {
    RunningService service(RunningService::OwnVerifiers);
    Device phone(service);
    const Tallyo::DTO::Player bob = phone.Register(service, "bob");
    const StoredRunRecording honest = Record("Level2");
    auto session = phone.StartRun(bob.PlayerID, "Level2");
    ASSERT_TRUE(session);
    // Stands for the time spent driving, which has to pass on the service's clock between the
    // start and the end of the run.
    service.Clock().Advance(std::chrono::seconds(120));
    session->EndSession(honest.Score);
    const auto granted = phone.Await(phone.Api().OnResponseCanSendSessionMessage, [&] {
        phone.Api().RequestCanSendGameSession(*session, bob.PlayerID);
    });
    ASSERT_TRUE(granted && granted->Success());
    session->Data = honest.Data;
    ASSERT_TRUE(phone
                    .Await(phone.Api().OnResponseSavedGameSessionMessage,
                           [&] {
                               phone.Api().RequestSendGameSession(*session, bob.PlayerID,
                                                                  *granted->SavePermission());
                           })
                    ->Success());
    // The verdict comes from another process in its own time, so the list is awaited here instead
    // of being read once.
    const auto listed = phone.AwaitListed(bob.PlayerID, session->GameSessionID, "Level2");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].GameSessionId, session->GameSessionID);
}

}  // namespace
