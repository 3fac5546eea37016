/*
 * Runs the asynchronous HTTP client against a scripted server on the loopback address and checks
 * what reply each answer or failure gives, whether one request holds up another, and on which
 * thread callbacks run. PostAsync takes a request and its callback, and the callback runs when the
 * issuing thread dispatches, so the tests post first and then dispatch. The name sent as plain
 * Data picks the server's answer.
 */
#include "Dispatch.h"
#include "ScriptedService.h"
#include "leaderboard/records/ClientRequestEnvelope.h"
#include "leaderboard/transport/HttpClientWrapper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace ps = Com::Quarnel::PackrelToolbox::Serialization;
using namespace LeaderboardTesting;
using Com::Quarnel::SharedData::HttpClientWrapper;
using Com::Quarnel::Tallyo::Request::ClientRequestEnvelope;
using std::chrono::milliseconds;

// A plain request (no connection, so nothing is encrypted) whose Data names the script's answer.
ClientRequestEnvelope Named(const std::string& name) {
    return ClientRequestEnvelope(RequestType::DoesPlayerExist, 0, name);
}

class HttpClientWrapperTest : public testing::Test {
protected:
    void SetUp() override {
        // TroubleAnswer gives nothing for a name it does not know, and value_or then echoes the
        // Data: "ok" comes back as the bytes o and k.
        service.On(RequestType::DoesPlayerExist, [](const ReceivedRequest& r) {
            return TroubleAnswer(r).value_or(Answer{.RawBody = r.PlainData});
        });
    }

    ScriptedService service;
    // Declared after the service and so destroyed before it: the server outlives its client.
    HttpClientWrapper client;
};

TEST_F(HttpClientWrapperTest, RepliesAndTheirAbsence) {
    struct Case {
        std::string Name;
        std::string Url;
        std::optional<Bytes> Expected;
    };
    // An empty body still counts as a reply. nullopt covers status 500, an answer 1500 ms late
    // against the 400 ms limit, and a refused connection.
    const std::vector<Case> cases = {
        {"ok", service.Url(), Bytes{'o', 'k'}},
        {"empty", service.Url(), Bytes{}},
        {"error", service.Url(), std::nullopt},
        {"late", service.Url(), std::nullopt},
        {"refused", "http://127.0.0.1:1/Tallyo", std::nullopt},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.Name);
        std::vector<std::optional<Bytes>> replies;
        client.PostAsync(Named(each.Name), each.Url, 400,
                         [&](std::optional<Bytes> reply) { replies.push_back(std::move(reply)); });
        ASSERT_TRUE(DispatchReplies(client, 1));
        EXPECT_EQ(replies, std::vector{each.Expected});
    }
    // "ok" leads the table, and its reply was awaited before the next request went out, so the
    // first entry is its request.
    const auto first = service.Received().front();
    EXPECT_EQ(first.Method, "POST");
    EXPECT_EQ(first.ContentType, "");
    EXPECT_EQ(first.Body, ps::Serialize(Named("ok")));
}

TEST_F(HttpClientWrapperTest, ASlowRequestDoesNotHoldUpAFastOne) {
    std::vector<std::string> order;
    const auto record = [&](std::optional<Bytes> reply) {
        const Bytes body = reply.value_or(Bytes{'-'});
        order.emplace_back(body.begin(), body.end());
    };
    client.PostAsync(Named("slow"), service.Url(), 5000, record);
    client.PostAsync(Named("fast"), service.Url(), 5000, record);
    ASSERT_TRUE(DispatchReplies(client, 2));
    // The slow answer's body is "s"; a missing reply would have been recorded as "-".
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "s"}));
}

TEST_F(HttpClientWrapperTest, CallbacksRunOnTheIssuingThreadOnce) {
    std::thread::id ranOn;
    std::atomic<int> calls = 0;
    std::thread issuer([&] {
        // An exception leaving a thread's function ends the program, so the client has to keep
        // this handler's exception from reaching the issuer.
        client.PostAsync(Named("ok"), service.Url(), 5000, [&](std::optional<Bytes>) {
            ranOn = std::this_thread::get_id();
            ++calls;
            throw std::runtime_error("a failing handler");
        });
        DispatchReplies(client, 1);
        EXPECT_EQ(ranOn, std::this_thread::get_id());
    });
    // Replies to the other thread's request never run here.
    while (calls == 0) {
        EXPECT_EQ(client.DispatchCompleted(), 0u);
        std::this_thread::sleep_for(milliseconds(5));
    }
    issuer.join();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(client.WaitAndDispatch(milliseconds(100)), 0u);
}

}  // namespace
