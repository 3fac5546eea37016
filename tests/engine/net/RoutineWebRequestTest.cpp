/*
 * Checks that a routine can await a web request while nothing but the runtime's frames drives the
 * transfer. A component sends a request to the server's held route and copies the outcome into its
 * public fields, which the tests read between frames. The server's release decides when the reply
 * may come, so a test can look at the waiting state first.
 */
#include "LoopbackServer.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/net/RuntimeWebClient.h"
#include "engine/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace Engine {
namespace {

constexpr double FrameTimeSeconds = 1.0 / 60.0;

// Sends one request from a routine and keeps what the routine saw after awaiting it.
class RequestSender : public Component {
public:
    std::string url;
    std::string body;
    // Stays false while the routine is suspended, which tells a waiting routine from one that got
    // an empty reply.
    bool resumed = false;
    bool doneWhenResumed = false;
    std::vector<std::uint8_t> reply;

    void Start() override { StartRoutine(Send()); }

private:
    Routine Send() {
        // The request lives in a local of the routine, so it goes when the routine is destroyed
        // with its component.
        auto request = RuntimeWebClient(GetRuntime())
                           .Put(url, std::vector<std::uint8_t>(body.begin(), body.end()), 5000);
        co_await *request;
        resumed = true;
        doneWhenResumed = request->IsDone();
        reply = request->ResponseBody();
    }
};

class RoutineWebRequestTest : public ::testing::Test {
protected:
    RequestSender& AddSender(const std::string& body) {
        auto& sender = runtime.GetActiveScene().CreateObject(body).AddComponent<RequestSender>();
        // Set before the first frame, because Start reads both fields when it sends the request.
        sender.url = server.Url("/held");
        sender.body = body;
        return sender;
    }

    // Runs frames as the game loop does, without polling the client itself.
    void RunFrames(int count) {
        for (int frame = 0; frame < count; ++frame) runtime.RunFrame(FrameTimeSeconds);
    }
    void RunFramesUntil(const std::function<bool()>& condition) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition() && std::chrono::steady_clock::now() < giveUp) {
            runtime.RunFrame(FrameTimeSeconds);
            // Frame time is simulated and passes instantly; the sleep gives the server's thread
            // real time to reply.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Members are destroyed in reverse order, so the runtime and its requests go before the server
    // they talk to.
    Testing::LoopbackServer server;
    Testing::TemporaryFolder content;
    Runtime runtime{RuntimeOptions{content.Path(), std::nullopt}};
};

TEST_F(RoutineWebRequestTest, ARoutineAwaitingARequestResumesOnceItIsDone) {
    RequestSender& sender = AddSender("awaited");
    RunFrames(10);
    EXPECT_FALSE(sender.resumed);

    server.ReleaseHeld();
    RunFramesUntil([&] { return sender.resumed; });
    ASSERT_TRUE(sender.resumed);
    EXPECT_TRUE(sender.doneWhenResumed);
    EXPECT_EQ(sender.reply, std::vector<std::uint8_t>(sender.body.begin(), sender.body.end()));
}

TEST_F(RoutineWebRequestTest, ARequestEndsWithTheComponentAwaitingIt) {
    RequestSender& sender = AddSender("abandoned");
    RunFrames(2);
    // Proves that the request was really under way, or the zero below would mean nothing.
    ASSERT_EQ(RuntimeWebClient(runtime).InFlight(), 1u);

    runtime.GetActiveScene().Destroy(sender.GetGameObject());
    RunFrames(2);
    EXPECT_EQ(RuntimeWebClient(runtime).InFlight(), 0u);
}

}  // namespace
}  // namespace Engine
