/*
 * Drives the web client against a local server and checks how requests end: with a reply, with an
 * HTTP error, with a network error, or by being dropped. Transfers advance when the client is
 * polled, so the tests poll in a loop and then read the result from the request object. The held
 * route keeps chosen requests pending until the test releases them, which makes the order of
 * completion certain without relying on timing.
 */
#include "LoopbackServer.h"
#include "engine/net/WebClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Engine {
namespace {

using Testing::LoopbackServer;

constexpr int TimeOutMilliseconds = 5000;

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

class WebRequestTest : public ::testing::Test {
protected:
    // Polls as the frame loop would until `request` is done; gives up after ten seconds so that a
    // hanging request fails the test instead of stalling it.
    void PollUntilDone(const WebRequest& request) {
        // A steady clock, so that a change of the system time can neither cut the wait short nor
        // extend it.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!request.IsDone() && std::chrono::steady_clock::now() < giveUp) {
            client.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(request.IsDone()) << request.Url();
    }

    LoopbackServer server;
    WebClient client;
};

TEST_F(WebRequestTest, RepliesAreReportedWithStatusAndBody) {
    // The length is given because the text starts with a null byte; without it the string would be
    // empty. The bytes 0x00 and 0xff show that bodies are not handled as text.
    const std::string binary("\x00\xff body \x7f", 9);
    struct Case {
        const char* name;
        HttpMethod method;
        const char* path;
        std::string body;
        long status;
        bool httpError;
        std::string reply;
    };
    const Case cases[] = {
        {"200 with body", HttpMethod::Put, "/echo", binary, 200, false, binary},
        {"200 empty", HttpMethod::Put, "/empty", "ignored", 200, false, ""},
        {"500", HttpMethod::Put, "/fail", "", 500, true, "server error"},
        {"POST", HttpMethod::Post, "/echo", "posted", 200, false, "posted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto request =
            client.Send(c.method, server.Url(c.path), Bytes(c.body), TimeOutMilliseconds);
        PollUntilDone(*request);

        // A 500 is still a complete reply, so it counts as an HTTP error with a readable body and
        // not as a network error.
        EXPECT_FALSE(request->IsNetworkError()) << request->NetworkError();
        EXPECT_EQ(request->IsHttpError(), c.httpError);
        EXPECT_EQ(request->ResponseCode(), c.status);
        EXPECT_EQ(request->ResponseBody(), Bytes(c.reply));
        EXPECT_EQ(server.LastRequest().method, c.method == HttpMethod::Put ? "PUT" : "POST");
        // The body is raw bytes, and the client must not label it with a content type of its own.
        EXPECT_FALSE(server.LastRequest().hadContentType);
    }
    EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(WebRequestTest, RequestsWithoutACompleteReplyAreNetworkErrors) {
    struct Case {
        const char* name;
        std::string url;
        int timeOutMilliseconds;
    };
    // The first case is never released, so its 200 ms run out long before the ten seconds of
    // polling. The second finds no listener, and the third names a scheme other than HTTP, which
    // must fail even if the file exists.
    const Case cases[] = {
        {"time-out", server.Url("/held"), 200},
        {"connection refused",
         "http://127.0.0.1:" + std::to_string(Testing::ClosedLoopbackPort()) + "/echo",
         TimeOutMilliseconds},
        {"not http", "file:///etc/hostname", TimeOutMilliseconds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = client.Put(c.url, Bytes("body"), c.timeOutMilliseconds);
        PollUntilDone(*request);

        EXPECT_TRUE(request->IsNetworkError());
        EXPECT_FALSE(request->IsHttpError());
        // The message must name the URL, so that a log line tells which request failed.
        EXPECT_NE(request->NetworkError().find(c.url), std::string::npos)
            << request->NetworkError();
        EXPECT_TRUE(request->ResponseBody().empty());
    }
}

TEST_F(WebRequestTest, ASlowRequestDoesNotHoldBackAFastOneStartedAfterIt) {
    auto slow = client.Put(server.Url("/held"), Bytes("first"), TimeOutMilliseconds);
    auto fast = client.Put(server.Url("/echo"), Bytes("second"), TimeOutMilliseconds);

    PollUntilDone(*fast);
    EXPECT_EQ(fast->ResponseBody(), Bytes("second"));
    // Certain rather than a matter of speed: the server cannot answer this request before the
    // release below.
    EXPECT_FALSE(slow->IsDone());

    server.ReleaseHeld();
    PollUntilDone(*slow);
    EXPECT_EQ(slow->ResponseCode(), 200);
    EXPECT_EQ(slow->ResponseBody(), Bytes("first"));
}

TEST_F(WebRequestTest, ManyRequestsInFlightEachGetTheirOwnReply) {
    constexpr int RequestCount = 16;
    std::vector<std::unique_ptr<WebRequest>> requests;
    for (int i = 0; i < RequestCount; ++i) {
        requests.push_back(client.Put(server.Url("/held"), Bytes("request " + std::to_string(i)),
                                      TimeOutMilliseconds));
        // One request a frame, so the server's short accept queue never overflows.
        client.Poll();
        // Sixteen rounds take some 32 ms of sleep, far below the time-out of 5000 ms, so the first
        // request is still waiting when the last is sent.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(client.InFlight(), static_cast<std::size_t>(RequestCount));

    server.ReleaseHeld();
    for (int i = 0; i < RequestCount; ++i) {
        // Polling for one request advances the others too, so later ones may already be done when
        // their turn comes.
        PollUntilDone(*requests[i]);
        EXPECT_FALSE(requests[i]->IsNetworkError()) << requests[i]->NetworkError();
        // The number in the body shows a reply that was delivered to the wrong request.
        EXPECT_EQ(requests[i]->ResponseBody(), Bytes("request " + std::to_string(i)));
    }
    EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(WebRequestTest, AnAbandonedRequestLeavesTheClientWorking) {
    auto abandoned = client.Put(server.Url("/held"), Bytes("dropped"), TimeOutMilliseconds);
    // Gives the transfer a chance to begin, so that the reset drops a request in progress.
    client.Poll();
    abandoned.reset();
    // Checked without another poll: destroying the request must take it off the client's count at
    // once.
    EXPECT_EQ(client.InFlight(), 0u);

    auto next = client.Put(server.Url("/echo"), Bytes("next"), TimeOutMilliseconds);
    PollUntilDone(*next);
    EXPECT_EQ(next->ResponseBody(), Bytes("next"));
}

// Works without the fixture because the client has to be destroyed before the request and the
// server.
TEST(WebClient, RequestsStillInFlightEndAsNetworkErrorsWhenTheClientGoes) {
    LoopbackServer server;
    auto client = std::make_unique<WebClient>();
    auto request = client->Put(server.Url("/held"), Bytes("late"), TimeOutMilliseconds);
    client->Poll();
    client.reset();

    // The request outlives its client, so its state must be readable without it. It must also
    // count as done, or a caller waiting for it would wait forever.
    EXPECT_TRUE(request->IsDone());
    EXPECT_TRUE(request->IsNetworkError());
}

}  // namespace
}  // namespace Engine
