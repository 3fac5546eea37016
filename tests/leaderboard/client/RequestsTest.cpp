/*
 * Runs a table of TallyoApi calls against a scripted service and compares what arrives with what
 * each call should send: request type, connection id, player id and decrypted payload. The calls
 * share one connection, which the first of them opens. Replies must be dispatched after each send,
 * before the received requests are read. What the client prints meanwhile is captured and checked
 * at the end.
 */
#include "Dispatch.h"
#include "ScriptedService.h"
#include "leaderboard/client/ProcessConnection.h"
#include "leaderboard/client/TallyoApi.h"
#include "leaderboard/records/GameSession.h"
#include "leaderboard/records/RequestCreatePlayerMessage.h"
#include "leaderboard/records/RequestGetPublicGameSession.h"
#include "leaderboard/records/RequestGetTopScoresMessage.h"
#include "leaderboard/records/RequestVerifyPlayerMessage.h"
#include "leaderboard/records/SaveGameSession.h"
#include "leaderboard/transport/HttpClientWrapper.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace ps = Com::Quarnel::PackrelToolbox::Serialization;
using namespace Com::Quarnel::Tallyo;
using namespace LeaderboardTesting;
using Com::Quarnel::SharedData::HttpClientWrapper;

// What each operation puts into its envelope, as the service decrypts it.
TEST(Requests, EachOperationSendsItsKindPlayerAndPayload) {
    // The connection is process-wide. A fresh one makes the first call below perform the
    // handshake, whatever ran before, and the reply count in the loop relies on that.
    ProcessConnection::Instance() = {};
    ScriptedService service;
    HttpClientWrapper client;
    TallyoApi api(service.Url(), 2000, client);

    const ps::Guid player = ps::Guid::NewGuid();
    const ps::Guid run = ps::Guid::NewGuid();
    const ps::Guid permission = ps::Guid::NewGuid();
    DTO::GameSession session("Level4", 7, player, 0);
    session.EndSession(33.25f);

    struct Case {
        std::string Name;
        std::function<void()> Send;
        RequestType Type;
        std::optional<ps::Guid> Player;
        Bytes Plain;
    };
    // The expected payloads come in two forms: plain text bytes for the e-mail address and the
    // level name (the é arrives as 0xc3 0xa9), and serialized records for the rest. The top scores
    // call takes 11 before 2025 while its record takes 2025 first, so swapped arguments would show
    // up here. The lambdas capture by reference and need the locals above to stay alive.
    const std::vector<Case> cases = {
        {"does player exist", [&] { api.RequestDoesPlayerExist("d@example.org"); },
         RequestType::DoesPlayerExist, std::nullopt, ps::AsciiBytes("d@example.org")},
        {"new player", [&] { api.RequestNewPlayer("driver", "friend", "d@example.org"); },
         RequestType::CreateNewUser, std::nullopt,
         ps::Serialize(Request::RequestCreatePlayerMessage("driver", "friend", "d@example.org"))},
        {"verify player", [&] { api.RequestVerifyPlayer("d@example.org", "KEY1"); },
         RequestType::VerifyPlayer, std::nullopt,
         ps::Serialize(Request::RequestVerifyPlayerMessage("d@example.org", "KEY1"))},
        {"public game session", [&] { api.RequestGetPublicGameSession(run, player); },
         RequestType::GetPublicGameSession, player,
         ps::Serialize(Request::RequestGetPublicGameSession(run))},
        {"new game session", [&] { api.RequestStartNewGameSession("Level\xc3\xa9", player); },
         RequestType::StartNewGameSession, player, Bytes{'L', 'e', 'v', 'e', 'l', 0xc3, 0xa9}},
        {"can send", [&] { api.RequestCanSendGameSession(session, player); },
         RequestType::CanSendGameSession, player, ps::Serialize(session)},
        {"save", [&] { api.RequestSendGameSession(session, player, permission); },
         RequestType::SaveGameSession, player,
         ps::Serialize(Request::SaveGameSession(session, permission))},
        {"top scores", [&] { api.RequestGetTopResults(player, 11, 2025, "Level4"); },
         RequestType::GetTopScores, player,
         ps::Serialize(Request::RequestGetTopScoresMessage(2025, 11, "Level4"))},
    };

    testing::internal::CaptureStdout();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.Name);
        const std::size_t before = service.Received().size();
        each.Send();
        // The service does not answer these, so the 404 comes back as no reply.
        ASSERT_TRUE(DispatchReplies(client, before == 0 ? 2 : 1));
        // The handshake goes out ahead of the first request, so the last entry is this case's own
        // in the first round too.
        const ReceivedRequest sent = service.Received().back();
        EXPECT_EQ(sent.Envelope.Type, each.Type);
        EXPECT_EQ(sent.Envelope.ConnectionId, ScriptedService::ConnectionId);
        EXPECT_EQ(sent.Envelope.PlayerID, each.Player);
        EXPECT_EQ(sent.PlainData, each.Plain);
    }
    // Log lines share standard output; only the two request lines are the client's own.
    std::istringstream output(testing::internal::GetCapturedStdout());
    std::vector<std::string> lines;
    for (std::string line; std::getline(output, line);) {
        if (!line.starts_with("[")) lines.push_back(line);
    }
    // The lines follow the order of the table, "save" before "top scores". The whole list is
    // compared, so a line printed by one of the other six calls would fail the test.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"RequestSendGameSession", "RequestGetTopScoresMessage"}));
}

}  // namespace
