/*
 * Runs a NetworkController inside an engine runtime against a local scripted HTTP service and
 * checks which callback each request ends in. The fixture supplies the service, the runtime and a
 * scene object carrying the controller, and the tests wait for replies by running frames. The
 * first test goes through TallyoApi, so it also meets the connection handshake; the others call
 * the controller directly. Together they cover replies, timeouts, unreadable data, two requests in
 * one frame, destruction during a request and the cached admin address.
 */
#include "ScriptedService.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Device.h"
#include "engine/support/TemporaryFolder.h"
#include "leaderboard/client/ProcessConnection.h"
#include "leaderboard/client/TallyoApi.h"
#include "leaderboard/controller/NetworkController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Com::Quarnel::Tallyo;
using namespace LeaderboardTesting;
using Com::Quarnel::Tallyo::HttpClient::NetworkController;
using std::chrono::milliseconds;

class NetworkControllerTest : public testing::Test {
protected:
    NetworkControllerTest()
        : runtime(Engine::RuntimeOptions{ORBVALE_LEADERBOARD_TEST_CONTENT, {}}) {
        // The connection belongs to the process and would carry over from one test to the next.
        // Starting blank is what lets a test expect the handshake as the first request.
        ProcessConnection::Instance() = {};
        runtime.LoadSceneNow("Empty");
        controller =
            &runtime.GetActiveScene().CreateObject("Network").AddComponent<NetworkController>();
        // Names known to TroubleAnswer get their scripted misbehaviour; anything else gets a
        // successful envelope whose single data byte 1 means that the player exists.
        service.On(RequestType::DoesPlayerExist, [](const ReceivedRequest& r) {
            return TroubleAnswer(r).value_or(
                Answer{.Envelope = ResponseEnvelope(ResponseType::DoesPlayerExist, true,
                                                    ErrorType::None, {1})});
        });
    }

    // Runs frames until done holds; false after five seconds.
    bool RunUntil(const std::function<bool()>& done) {
        // The limit is real time on a monotonic clock, while each frame advances the runtime by
        // 0.02 s and sleeps for about 2 ms, so game time can run ahead of it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            runtime.RunFrame(0.02);
            std::this_thread::sleep_for(milliseconds(2));
        }
        // Asked once more after the loop, so a condition met by the very last frame still counts.
        return done();
    }

    // Declared before the runtime and therefore destroyed after it: the service is still there
    // while the runtime shuts down.
    ScriptedService service;
    Engine::Runtime runtime;
    // Not owned. The component lives in the scene, so the pointer must not be used once its object
    // has been destroyed.
    NetworkController* controller = nullptr;
};

TEST_F(NetworkControllerTest, CarriesTheClientsRequestsAndReportsWhatCameBack) {
    enum class Outcome { Answer, Timeout, DataError };
    struct Case {
        std::string Email;
        Outcome Expected;
    };
    // A status of 500 and a reply that comes too late both surface as a timeout; a reply without
    // any bytes surfaces as an exception.
    const std::vector<Case> cases = {
        {"known", Outcome::Answer},
        {"error", Outcome::Timeout},
        {"late", Outcome::Timeout},
        {"empty", Outcome::DataError},
    };
    // Shorter than the 1500 ms delay of the "late" answer, so that case runs out of time.
    controller->WebRequestTimeOutInMilliseconds = 400;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.Email);
        TallyoApi api(service.Url(), controller->WebRequestTimeOutInMilliseconds, *controller);
        // Stays empty until one of the three handlers fires, which is what RunUntil waits for. The
        // handlers hold it by reference.
        std::optional<Outcome> heard;
        auto onAnswer =
            api.OnResponseDoesPlayerExist.Subscribe([&](const auto&) { heard = Outcome::Answer; });
        auto onTimeout = api.OnNetworkTimeout.Subscribe([&] { heard = Outcome::Timeout; });
        auto onException = api.OnException.Subscribe([&](const std::exception& failure) {
            EXPECT_STREQ(failure.what(), "Data Error");
            heard = Outcome::DataError;
        });
        api.RequestDoesPlayerExist(each.Email);
        ASSERT_TRUE(RunUntil([&] { return heard.has_value(); }));
        EXPECT_EQ(heard, each.Expected);
    }
    const auto received = service.Received();
    // The test never asks for a connection; the client opens one by itself before its first player
    // query.
    EXPECT_EQ(received.front().Envelope.Type, RequestType::StartNewConnectionSession);
    for (const ReceivedRequest& request : received) EXPECT_EQ(request.Method, "PUT");
}

TEST_F(NetworkControllerTest, RequestsOfOneFrameCompleteIndependently) {
    std::vector<std::string> order;
    // A request that ends without a reply is recorded as "-", so a failure shows up in the order
    // instead of leaving the wait to run out.
    const auto record = [&](std::optional<Bytes> reply) {
        const Bytes body = reply.value_or(Bytes{'-'});
        order.emplace_back(body.begin(), body.end());
    };
    using Request::ClientRequestEnvelope;
    // Connection 0 makes the service take the data as plain text and recognise "slow". That answer
    // is held for 800 ms, well inside the 5000 ms limit.
    controller->PostAsync(ClientRequestEnvelope(RequestType::DoesPlayerExist, 0, "slow"),
                          service.Url(), 5000, record);
    controller->PostAsync(ClientRequestEnvelope(RequestType::Version), service.Url(), 5000, record);
    ASSERT_TRUE(RunUntil([&] { return order.size() == 2; }));
    // The version was requested second but arrives first, as its four raw bytes; the slow reply
    // follows as "s".
    EXPECT_EQ(order, (std::vector<std::string>{std::string{1, 0, 0, 0}, "s"}));
}

TEST_F(NetworkControllerTest, RequestsInFlightEndWithTheComponent) {
    bool called = false;
    controller->PostAsync(Request::ClientRequestEnvelope(RequestType::Version), service.Url(), 5000,
                          [&](std::optional<Bytes>) { called = true; });
    // Destroyed before any frame has run since the request was posted. The pause below leaves time
    // for the reply to arrive, and the ten frames give a leftover callback its chance to run.
    runtime.GetActiveScene().Destroy(controller->GetGameObject());
    runtime.RunFrame(0.02);
    std::this_thread::sleep_for(milliseconds(200));
    for (int frame = 0; frame < 10; ++frame) runtime.RunFrame(0.02);
    EXPECT_FALSE(called);
}

TEST_F(NetworkControllerTest, AdminUrlIsTheWholeFileReadOnce) {
    Engine::Testing::TemporaryFolder folder;
    Engine::Device::SetDataFolder(folder.Path());
    // The failed read is not remembered: the same controller succeeds as soon as the file exists.
    EXPECT_THROW(controller->AdminURL(), std::runtime_error);
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read. The newline is kept in the result, as nothing is trimmed.
    std::ofstream(folder / "url.txt") << "http://127.0.0.1:9/Admin\n";
    EXPECT_EQ(controller->AdminURL(), "http://127.0.0.1:9/Admin\n");
    std::filesystem::remove(folder / "url.txt");
    // With the file gone, the value can come only from the first successful read.
    EXPECT_EQ(controller->AdminURL(), "http://127.0.0.1:9/Admin\n");
}

}  // namespace
