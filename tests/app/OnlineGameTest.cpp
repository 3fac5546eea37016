// The whole online game as a player goes through it, the game started as its own process and
// driven through its screens by scripted input, against the real leaderboard service on
// 127.0.0.1: sign up (the code read from the outbox between two runs), a second device signing
// in, a run played online and uploaded with its places, the run on the top lists once the
// service's verifier has judged it, and watching it, as well as a run another client of the
// protocol uploaded.
#include "ServiceFixture.h"
#include "engine/support/TemporaryFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using namespace ServiceTests;
using nlohmann::json;

// The service's clock, running faster than the wall clock while a run is played, so that a
// headless run (far faster than real time) still takes as long as its score on the service's
// clock. It starts at the real time, so that "this month" is the device's month too.
class FastClock : public Orbvale::Service::Handlers::Clock {
public:
    static constexpr int PlaySpeed = 5000;

    FastClock() {
        // A month boundary in the next hours would split the lists between two months.
        if (start.AddHours(3).Month() != start.Month()) start = start.AddHours(-4);
    }
    DateTime Now() const override {
        const std::lock_guard<std::mutex> lock(mutex);
        return NowLocked();
    }
    void SetSpeed(int times) {
        const std::lock_guard<std::mutex> lock(mutex);
        start = NowLocked();
        origin = std::chrono::steady_clock::now();
        speed = times;
    }

private:
    DateTime NowLocked() const {
        const auto elapsed = (std::chrono::steady_clock::now() - origin) * speed;
        return start + std::chrono::duration_cast<ps::TimeSpan>(elapsed);
    }

    mutable std::mutex mutex;
    DateTime start = DateTime::UtcNow();
    std::chrono::steady_clock::time_point origin = std::chrono::steady_clock::now();
    int speed = 1;
};

struct GameExit {
    int code = -1;
    // The JSON line the headless game printed last.
    json line;
    std::string errors;
};

class OnlineGame : public ::testing::Test {
protected:
    OnlineGame()
        : service(
              [](Orbvale::Service::App::ServiceOptions& options) {
                  RunningService::OwnVerifiers(options);
                  options.Levels = std::filesystem::path(ORBVALE_CONTENT_DIR) / "Text" / "levels";
              },
              &clock) {}

    // Runs the headless game on a device's data folder and waits for it.
    GameExit Game(const std::filesystem::path& device, std::vector<std::string> arguments) {
        std::vector<std::string> all = {ORBVALE_GAME_EXECUTABLE, "--headless",    "--data-dir",
                                        device.string(),         "--service-url", service.Url()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& argument : all) argv.push_back(argument.data());
        argv.push_back(nullptr);
        const std::filesystem::path out = folder / "out.txt";
        const std::filesystem::path err = folder / "err.txt";
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        pid_t child = 0;
        const int spawned = posix_spawn(&child, argv[0], &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        GameExit exit;
        if (spawned != 0) return exit;
        int status = 0;
        waitpid(child, &status, 0);
        exit.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::ifstream outText(out);
        std::string lastLine;
        for (std::string line; std::getline(outText, line);)
            if (!line.empty() && line.front() == '{') lastLine = line;
        if (!lastLine.empty()) exit.line = json::parse(lastLine);
        std::ifstream errText(err);
        exit.errors.assign(std::istreambuf_iterator<char>(errText), {});
        if (exit.code != 0) {
            for (const std::string& argument : all) exit.errors += argument + " ";
        }
        return exit;
    }

    // A device that has started the game once, as a player's does before any account.
    std::filesystem::path NewDevice(const std::string& name) {
        const std::filesystem::path device = folder / name;
        EXPECT_EQ(Game(device, {"--scene", "Start", "--frames", "3"}).code, 0);
        return device;
    }

    // The registration screen up to the key panel, then the key from the outbox.
    void SignUp(const std::filesystem::path& device, const std::string& email,
                const std::string& userName) {
        std::vector<std::string> toKey = {"--scene", "CreatePlayer",
                                          "--type",  "emailAddress=" + email,
                                          "--tap",   "CheckIfEmailAddressExist"};
        if (!userName.empty()) {
            toKey.insert(toKey.end(), {"--type", "username=" + userName, "--tap", "CreatePlayer"});
        }
        toKey.insert(toKey.end(), {"--tap", "keyField"});
        const GameExit first = Game(device, toKey);
        ASSERT_EQ(first.code, 0) << first.errors;
        const std::vector<std::string> codes = service.CodesMailedTo(email);
        ASSERT_FALSE(codes.empty());
        // A created player's address is stored, so the scene starts again at the key panel;
        // a known address is typed again (a second code within the minute is not mailed).
        std::vector<std::string> verify = {"--scene", "CreatePlayer"};
        if (userName.empty()) {
            verify.insert(verify.end(),
                          {"--type", "emailAddress=" + email, "--tap", "CheckIfEmailAddressExist"});
        }
        verify.insert(verify.end(), {"--type", "keyField=" + codes.back(), "--tap", "VerifyPlayer",
                                     "--tap", "GoToMainMenu"});
        const GameExit second = Game(device, verify);
        ASSERT_EQ(second.code, 0) << second.errors;
    }

    // Level1 played from its stored tilt run, on a fast service clock.
    GameExit PlayOnline(const std::filesystem::path& device) {
        clock.SetSpeed(FastClock::PlaySpeed);
        GameExit exit = Game(device, {"--scene", "Level1", "--tilt", TiltRun()});
        clock.SetSpeed(1);
        return exit;
    }

    static std::string TiltRun() {
        return (std::filesystem::path(ORBVALE_RUNS_DIR) / "Level1.tilt").string();
    }

    FastClock clock;
    RunningService service;
    Engine::Testing::TemporaryFolder folder;
};

TEST_F(OnlineGame, SignUpPlayUploadListAndWatch) {
    const std::filesystem::path phone = NewDevice("phone");
    SignUp(phone, "ada@example.org", "Ada");
    ASSERT_EQ(service.CodesMailedTo("ada@example.org").size(), 1u);

    const GameExit played = PlayOnline(phone);
    ASSERT_EQ(played.code, 0) << played.errors;
    EXPECT_EQ(played.line["result"], "finish");
    EXPECT_EQ(played.line["online"], true);
    EXPECT_EQ(played.line["uploadSaved"], true);
    EXPECT_EQ(played.line["places"], json({{"allTime", 1}, {"month", 1}}));
    const std::string runId = played.line["gameSessionId"];
    const float score = played.line["gameTime"];

    // Another client of the protocol sees the run on both lists, once the service's verifier
    // has listed it.
    Device viewer(service);
    const Guid viewerId = viewer.Register(service, "Viewer").PlayerID;
    ASSERT_EQ(viewer.AwaitListed(viewerId, Guid::Parse(runId)).size(), 1u);
    const DateTime now = clock.Now();
    for (const auto& [month, year] :
         {std::pair<int, int>{0, 0}, std::pair<int, int>{now.Month(), now.Year()}}) {
        const auto rows = viewer.TopList(viewerId, static_cast<std::uint8_t>(month),
                                         static_cast<std::int16_t>(year));
        ASSERT_EQ(rows.size(), 1u) << "month " << month;
        EXPECT_EQ(rows[0].GameSessionId.ToString(), runId);
        EXPECT_EQ(rows[0].UserName, "Ada");
        EXPECT_FLOAT_EQ(rows[0].Score, score);
    }

    // A second device signs in to the same address and watches the run to the same finish.
    const std::filesystem::path tablet = NewDevice("tablet");
    SignUp(tablet, "ada@example.org", "");
    EXPECT_EQ(service.CodesMailedTo("ada@example.org").size(), 2u);
    const GameExit watched = Game(tablet, {"--scene", "Level1", "--view-online", runId});
    ASSERT_EQ(watched.code, 0) << watched.errors;
    EXPECT_EQ(watched.line["result"], "finish");
    EXPECT_EQ(watched.line["steps"], played.line["steps"]);
    EXPECT_FLOAT_EQ(watched.line["gameTime"].get<float>(), score);

    // The same through the screens: the level's top list, its row's Watch.
    const GameExit fromList =
        Game(phone, {"--scene", "SelectHighScoreLevel", "--tap", "Row Level1", "--tap", "Watch"});
    ASSERT_EQ(fromList.code, 0) << fromList.errors;
    EXPECT_EQ(fromList.line["scene"], "Level1");
    EXPECT_FLOAT_EQ(fromList.line["gameTime"].get<float>(), score);
}

TEST_F(OnlineGame, WatchesARunThatAnotherClientUploaded) {
    Device other(service);
    const Guid driver = other.Register(service, "Other").PlayerID;
    // A recording of Level1 as the game itself made it: the stored tilt run, played offline.
    Engine::Testing::TemporaryFolder offline;
    const std::filesystem::path recording = offline / "run.bin";
    // Without an account the game plays offline.
    const GameExit recorded = Game(
        offline.Path(), {"--scene", "Level1", "--tilt", TiltRun(), "--record", recording.string()});
    ASSERT_EQ(recorded.code, 0) << recorded.errors;
    const float score = recorded.line["gameTime"];

    auto session = other.StartRun(driver, "Level1");
    ASSERT_TRUE(session);
    // As much of the service's time as the run takes.
    clock.SetSpeed(FastClock::PlaySpeed);
    std::this_thread::sleep_for(
        std::chrono::milliseconds(static_cast<int>(score * 1000) / FastClock::PlaySpeed + 100));
    clock.SetSpeed(1);
    session->EndSession(score);
    const auto granted = other.Await(other.Api().OnResponseCanSendSessionMessage, [&] {
        other.Api().RequestCanSendGameSession(*session, driver);
    });
    ASSERT_TRUE(granted && granted->Success());
    std::ifstream in(recording, std::ios::binary);
    session->Data.assign(std::istreambuf_iterator<char>(in), {});
    const auto saved = other.Await(other.Api().OnResponseSavedGameSessionMessage, [&] {
        other.Api().RequestSendGameSession(*session, driver, *granted->SavePermission());
    });
    ASSERT_TRUE(saved && saved->Success());
    ASSERT_EQ(other.AwaitListed(driver, session->GameSessionID).size(), 1u);

    const std::filesystem::path phone = NewDevice("phone");
    SignUp(phone, "eve@example.org", "Eve");
    const GameExit watched =
        Game(phone, {"--scene", "Level1", "--view-online", session->GameSessionID.ToString()});
    ASSERT_EQ(watched.code, 0) << watched.errors;
    EXPECT_EQ(watched.line["result"], "finish");
    EXPECT_FLOAT_EQ(watched.line["gameTime"].get<float>(), score);
}

}  // namespace
