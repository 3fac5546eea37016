/*
 * Exercises TallyoApi against a scripted service: the handshake, the matching of replies to
 * instances, and the events raised for failed, late or unreadable replies. A test sets answers
 * with On, subscribes to events, sends a request and then dispatches a given number of replies,
 * after which it checks what the handlers noted. The connection id and the client's key pair sit
 * in ProcessConnection, which all instances in the process share. The dispatch counts follow from
 * it: two replies for a first request, handshake included, and one once the connection is open.
 */
#include "Dispatch.h"
#include "ScriptedService.h"
#include "leaderboard/client/ProcessConnection.h"
#include "leaderboard/client/TallyoApi.h"
#include "leaderboard/records/AdminVerifyGameSessionRequest.h"
#include "leaderboard/records/GameSession.h"
#include "leaderboard/records/ResponseStartNewConnectionMessage.h"
#include "leaderboard/records/ResponseStartNewGameSessionMessage.h"
#include "leaderboard/transport/HttpClientWrapper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace ps = Com::Quarnel::PackrelToolbox::Serialization;
using namespace Com::Quarnel::Tallyo;
using namespace LeaderboardTesting;
using Com::Quarnel::SharedData::HttpClientWrapper;
using std::chrono::milliseconds;

const Bytes Version1Envelope = {0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00,
                                0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x01};

// Builds an answer from an envelope alone. Answers that set RawBody instead are how the tests
// below send bytes that the client cannot read as a reply.
Answer Envelope(ResponseType type, bool success, ErrorType error, Bytes data) {
    return {.Envelope = ResponseEnvelope(type, success, error, std::move(data))};
}

// Knows one player, "a": that payload is answered with 1, and another, such as "b", with 0. Both
// replies count as successful, so the client has to read the data byte to tell them apart.
Answer PlayerExists(const ReceivedRequest& request) {
    const bool known = request.PlainData == Bytes{'a'};
    return Envelope(ResponseType::DoesPlayerExist, true, ErrorType::None,
                    {known ? uint8_t{1} : uint8_t{0}});
}

// Counts what one instance raised.
struct Heard {
    std::vector<bool> PlayerExist;
    int Timeouts = 0;
    std::vector<std::string> Exceptions;
    // Declared last and so destroyed first, before the members that the handlers write to. The
    // handlers capture `this`, so a Heard must not be copied or moved while it is subscribed.
    std::vector<Engine::Subscription> Subscriptions;

    explicit Heard(TallyoApi& api) {
        Subscriptions.push_back(api.OnResponseDoesPlayerExist.Subscribe(
            [this](const auto& args) { PlayerExist.push_back(args.PlayerExist()); }));
        Subscriptions.push_back(api.OnNetworkTimeout.Subscribe([this] { ++Timeouts; }));
        Subscriptions.push_back(api.OnException.Subscribe(
            [this](const std::exception& failure) { Exceptions.push_back(failure.what()); }));
    }
    // Speaks for the three events subscribed above; others, such as OnResponseVersion, would go
    // unnoticed.
    bool Nothing() const { return PlayerExist.empty() && Timeouts == 0 && Exceptions.empty(); }
};

class TallyoApiTest : public testing::Test {
protected:
    // Well below the 1500 ms delay of the late answer further down, which has to run into it.
    static constexpr std::int32_t Timeout = 500;

    // A connection left open by an earlier test would skip the handshake, and the tests that wait
    // for two replies would fail.
    void SetUp() override { ProcessConnection::Instance() = {}; }

    std::unique_ptr<TallyoApi> Api() {
        return std::make_unique<TallyoApi>(service.Url(), Timeout, client);
    }

    // Opens the connection up front, so that later requests bring one reply each. The ASSERT
    // macros need a void function and leave only this one; the calling test carries on after a
    // failure here.
    void Connect(TallyoApi& api) {
        std::int32_t id = 0;
        api.CreateNewConnection(service.Url(),
                                [&](std::int32_t connectionId) { id = connectionId; });
        ASSERT_TRUE(DispatchReplies(client, 1));
        ASSERT_EQ(id, ScriptedService::ConnectionId);
    }

    ScriptedService service;
    HttpClientWrapper client;
};

TEST_F(TallyoApiTest, FirstRequestHandshakesAndLaterInstancesReuseTheConnection) {
    service.On(RequestType::DoesPlayerExist, PlayerExists);
    const auto registration = Api();
    Heard heard(*registration);
    registration->RequestDoesPlayerExist("a");
    // The request waits for the handshake, so two replies come in: the handshake's, then its own.
    ASSERT_TRUE(DispatchReplies(client, 2));
    EXPECT_EQ(heard.PlayerExist, std::vector{true});

    auto received = service.Received();
    ASSERT_EQ(received.size(), 2u);
    // Sent before a connection exists, hence id 0 and no player. Its data is the client's public
    // key, which the service needs in order to encrypt its replies.
    const auto& handshake = received[0].Envelope;
    EXPECT_EQ(handshake.Type, RequestType::StartNewConnectionSession);
    EXPECT_EQ(handshake.ConnectionId, 0);
    EXPECT_FALSE(handshake.PlayerID.has_value());
    EXPECT_EQ(handshake.Data, ProcessConnection::Instance().RsaClient->GetPublicKey());
    const auto& request = received[1];
    EXPECT_EQ(request.Envelope.Type, RequestType::DoesPlayerExist);
    EXPECT_EQ(request.Envelope.ConnectionId, ScriptedService::ConnectionId);
    // The payload is one byte but travels as 128, so this is the encrypted form; PlainData is what
    // the service decrypts from it.
    EXPECT_EQ(request.Envelope.Data.size(), 128u);
    EXPECT_EQ(request.PlainData, Bytes{'a'});

    // Echoes the payload as the board name, so "Level2" comes back only if the name survives the
    // way there and back.
    service.On(RequestType::StartNewGameSession, [](const ReceivedRequest& r) {
        DTO::GameSession session;
        session.BoardName = std::string(r.PlainData.begin(), r.PlainData.end());
        return Envelope(ResponseType::NewGameSession, true, ErrorType::None,
                        ps::Serialize(MessageData::ResponseStartNewGameSessionMessage(session)));
    });
    const auto level = Api();
    std::optional<std::string> board;
    auto subscription = level->OnResponseNewGameSessionMessage.Subscribe(
        [&](const auto& args) { board = args.GameSession().value().BoardName; });
    const ps::Guid player = ps::Guid::NewGuid();
    level->RequestStartNewGameSession("Level2", player);
    // One reply is enough for this new instance, because it uses the connection that the first one
    // opened.
    ASSERT_TRUE(DispatchReplies(client, 1));
    EXPECT_EQ(board, "Level2");

    received = service.Received();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[2].Envelope.ConnectionId, ScriptedService::ConnectionId);
    EXPECT_EQ(received[2].Envelope.PlayerID, player);

    // With the connection open, the handshake calls back at once and sends nothing.
    std::int32_t id = 0;
    level->CreateNewConnection(service.Url(),
                               [&](std::int32_t connectionId) { id = connectionId; });
    EXPECT_EQ(id, ScriptedService::ConnectionId);
    EXPECT_EQ(service.Received().size(), 3u);
}

TEST_F(TallyoApiTest, VersionQueryIsPlainWithOrWithoutAConnection) {
    const auto api = Api();
    std::vector<std::int32_t> versions;
    auto subscription =
        api->OnResponseVersion.Subscribe([&](std::int32_t v) { versions.push_back(v); });
    // No answer is set with On here; the service replies to version queries by itself, with 1.
    api->RequestVersion();
    ASSERT_TRUE(DispatchReplies(client, 1));
    Connect(*api);
    api->RequestVersion();
    ASSERT_TRUE(DispatchReplies(client, 1));
    EXPECT_EQ(versions, (std::vector<std::int32_t>{1, 1}));

    const auto received = service.Received();
    ASSERT_EQ(received.size(), 3u);
    // Raw bodies are compared, not decrypted data: the same bytes before and after the handshake
    // show that an open connection does not change the query.
    EXPECT_EQ(received[0].Body, Version1Envelope);
    EXPECT_EQ(received[1].Envelope.Type, RequestType::StartNewConnectionSession);
    EXPECT_EQ(received[2].Body, Version1Envelope);

    // A reply too short to hold the number is dropped.
    service.On(RequestType::Version, [](const ReceivedRequest&) {
        return Answer{.RawBody = {1, 0}};
    });
    api->RequestVersion();
    ASSERT_TRUE(DispatchReplies(client, 1));
    EXPECT_EQ(versions.size(), 2u);
}

TEST_F(TallyoApiTest, RepliesThatAreNotAnswersRaiseTheRightEventOrNone) {
    // Timeout stands for OnNetworkTimeout, which a status 500 raises just as a late answer does.
    // Nothing means that the reply is dropped without one of the three events in Heard.
    enum class Outcome { Answer, Timeout, DataError, Nothing };
    struct Case {
        std::string Name;
        Answer Reply;
        Outcome Expected;
    };
    // The failures are told apart by how far the client gets: no usable response is a timeout and
    // an empty body is a "Data Error", while a body that does not decrypt, an Error reply and an
    // unknown kind pass silently.
    const std::vector<Case> cases = {
        {"the expected reply", Envelope(ResponseType::DoesPlayerExist, true, ErrorType::None, {1}),
         Outcome::Answer},
        {"an Error reply", Envelope(ResponseType::Error, false, ErrorType::InvalidRequest, {}),
         Outcome::Nothing},
        {"a reply kind the client does not know",
         Envelope(static_cast<ResponseType>(99), true, ErrorType::None, {1}), Outcome::Nothing},
        {"an empty body", Answer{}, Outcome::DataError},
        {"status 500", Answer{.Status = 500, .RawBody = {'o', 'o', 'p', 's'}}, Outcome::Timeout},
        {"no answer in time", Answer{.RawBody = {1}, .Delay = milliseconds(1500)},
         Outcome::Timeout},
        {"a body that does not decrypt", Answer{.RawBody = Bytes(128, 0x5a)}, Outcome::Nothing},
    };
    // The instance is a temporary and gone after this line, but the connection it opened stays in
    // ProcessConnection, so each case below brings a single reply.
    Connect(*Api());
    for (const Case& each : cases) {
        SCOPED_TRACE(each.Name);
        service.On(RequestType::DoesPlayerExist,
                   [&](const ReceivedRequest&) { return each.Reply; });
        // A new instance and a new Heard for each case, so the counts start from zero.
        const auto api = Api();
        Heard heard(*api);
        api->RequestDoesPlayerExist("a");
        // A request that times out counts as one dispatched reply too, so the number is the same
        // for all outcomes.
        ASSERT_TRUE(DispatchReplies(client, 1));
        switch (each.Expected) {
            case Outcome::Answer:
                EXPECT_EQ(heard.PlayerExist, std::vector{true});
                EXPECT_EQ(heard.Timeouts + heard.Exceptions.size(), 0u);
                break;
            case Outcome::Timeout:
                EXPECT_EQ(heard.Timeouts, 1);
                EXPECT_TRUE(heard.PlayerExist.empty() && heard.Exceptions.empty());
                break;
            case Outcome::DataError:
                EXPECT_EQ(heard.Exceptions, std::vector<std::string>{"Data Error"});
                EXPECT_TRUE(heard.PlayerExist.empty() && heard.Timeouts == 0);
                break;
            case Outcome::Nothing:
                EXPECT_TRUE(heard.Nothing());
                break;
        }
    }
}

TEST_F(TallyoApiTest, EachInstanceHearsOnlyTheRepliesToItsOwnRequests) {
    service.On(RequestType::DoesPlayerExist, PlayerExists);
    const auto first = Api();
    const auto second = Api();
    Heard firstHeard(*first);
    Heard secondHeard(*second);
    first->RequestDoesPlayerExist("a");
    // The first instance's request also brings the handshake, the second's does not. The payloads
    // differ so that a reply delivered to both instances would leave an extra true or false in one
    // of the lists.
    ASSERT_TRUE(DispatchReplies(client, 2));
    second->RequestDoesPlayerExist("b");
    ASSERT_TRUE(DispatchReplies(client, 1));
    EXPECT_EQ(firstHeard.PlayerExist, std::vector{true});
    EXPECT_EQ(secondHeard.PlayerExist, std::vector{false});

    // The reply to an instance that is gone is dropped.
    auto gone = Api();
    gone->RequestDoesPlayerExist("a");
    // Destroyed with its request still under way. The reply is dispatched all the same, yet the
    // total stays at 2, one from each of the instances above.
    gone.reset();
    ASSERT_TRUE(DispatchReplies(client, 1));
    EXPECT_EQ(firstHeard.PlayerExist.size() + secondHeard.PlayerExist.size(), 2u);
}

TEST_F(TallyoApiTest, AHandshakeWithoutConnectionTimesOutTheWaitingRequest) {
    // Makes handshake replies that are well formed but wrong in one respect: the success flag, the
    // reply kind or the connection id. The key field just carries back the key that the client
    // sent.
    const auto refused = [](ResponseType type, bool success, std::int32_t id) {
        return [type, success, id](const ReceivedRequest& r) {
            const MessageData::ResponseStartNewConnectionMessage message(id, r.Envelope.Data);
            return Envelope(type, success, ErrorType::None, ps::Serialize(message));
        };
    };
    struct Case {
        std::string Name;
        std::function<Answer(const ReceivedRequest&)> Handshake;
    };
    const std::vector<Case> cases = {
        {"no reply", [](const ReceivedRequest&) { return Answer{.Status = 500}; }},
        {"an empty reply", [](const ReceivedRequest&) { return Answer{}; }},
        {"refused", refused(ResponseType::NewConnectionSession, false, 9)},
        {"a reply of another kind", refused(ResponseType::PlayerInfo, true, 9)},
        {"connection id 0", refused(ResponseType::NewConnectionSession, true, 0)},
        {"a reply that does not decrypt",
         [](const ReceivedRequest&) { return Answer{.RawBody = Bytes(128, 1)}; }},
    };
    service.On(RequestType::DoesPlayerExist, PlayerExists);
    std::optional<Bytes> clientKey;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.Name);
        service.On(RequestType::StartNewConnectionSession, each.Handshake);
        const auto api = Api();
        Heard heard(*api);
        api->RequestDoesPlayerExist("a");
        // One reply, the handshake's: when it fails, the waiting request is not sent and its
        // sender hears a timeout instead. The last request received is therefore still the
        // handshake.
        ASSERT_TRUE(DispatchReplies(client, 1));
        EXPECT_EQ(heard.Timeouts, 1);
        // Id 0 means no connection, which is why a reply that reports success with id 0 counts as
        // a failure as well.
        EXPECT_EQ(ProcessConnection::Instance().ConnectionId, 0);
        const auto received = service.Received();
        EXPECT_EQ(received.back().Envelope.Type, RequestType::StartNewConnectionSession);
        // A failed handshake keeps the client's key pair for the next one.
        if (!clientKey) clientKey = received.back().Envelope.Data;
        EXPECT_EQ(received.back().Envelope.Data, clientKey);

        std::int32_t id = 0;
        // A direct call tries the handshake again on the same instance. Its callback is still
        // called on failure, with -1, which differs from the 0 that `id` starts with, so a
        // callback that never came would be noticed.
        api->CreateNewConnection(service.Url(),
                                 [&](std::int32_t connectionId) { id = connectionId; });
        ASSERT_TRUE(DispatchReplies(client, 1));
        EXPECT_EQ(id, -1);
    }

    // After six cases with two failed handshakes each, a proper answer is enough to connect.
    // ProcessConnection is not reset in between, so a failure must leave nothing behind that
    // blocks the next attempt.
    service.On(RequestType::StartNewConnectionSession, [&](const ReceivedRequest&) {
        return service.AcceptConnection(ScriptedService::ConnectionId);
    });
    const auto api = Api();
    Heard heard(*api);
    api->RequestDoesPlayerExist("a");
    ASSERT_TRUE(DispatchReplies(client, 2));
    EXPECT_EQ(heard.PlayerExist, std::vector{true});
}

TEST_F(TallyoApiTest, AdministratorChannelRoundTrips) {
    const ps::Guid sessionId = ps::Guid::NewGuid();
    service.On(RequestType::GetUnverifiedSession, [&](const ReceivedRequest&) {
        DTO::GameSession session;
        session.GameSessionID = sessionId;
        return Envelope(ResponseType::AdminGameSession, true, ErrorType::None,
                        ps::Serialize(session));
    });
    // The success flag of the reply depends on the status that the service reads, so `saved` turns
    // true only if Valid arrived intact.
    service.On(RequestType::SetGameSessionAsVerified, [](const ReceivedRequest& r) {
        const auto verdict = ps::Deserialize<Request::AdminVerifyGameSessionRequest>(r.PlainData);
        return Envelope(ResponseType::GameSessionStatusSaved, verdict.Status == DTO::Status::Valid,
                        ErrorType::None, {});
    });
    // The administrator's instance is given its keys here and makes no handshake, so each call
    // brings one reply and the service receives two requests in all.
    TallyoApi api(service.AdminUrl(), Timeout, client, service.AdminClientKeys(),
                  service.AdminServerPublicKey());
    std::optional<ps::Guid> fetched;
    std::optional<bool> saved;
    std::vector<std::string> exceptions;
    auto onSession = api.OnAdminResponseGameSession.Subscribe(
        [&](const auto& args) { fetched = args.GameSession().value().GameSessionID; });
    auto onSaved = api.OnAdminResponseGameSessionStatusSaved.Subscribe(
        [&](const auto& args) { saved = args.Success(); });
    auto onException = api.OnException.Subscribe(
        [&](const std::exception& failure) { exceptions.push_back(failure.what()); });

    api.AdminGetUnverifiedSession();
    ASSERT_TRUE(DispatchReplies(client, 1));
    EXPECT_EQ(fetched, sessionId);
    api.AdminVerifyGameSession(sessionId, DTO::Status::Valid);
    ASSERT_TRUE(DispatchReplies(client, 1));
    EXPECT_EQ(saved, true);
    const auto received = service.Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(ps::Deserialize<Request::AdminVerifyGameSessionRequest>(received[1].PlainData)
                  .GameSessionId,
              sessionId);

    // Any failure in an administrator reply is reported.
    service.On(RequestType::GetUnverifiedSession,
               [](const ReceivedRequest&) { return Answer{.RawBody = Bytes(128, 3)}; });
    // On the player's channel a body that does not decrypt raised nothing; here the same kind of
    // body must raise OnException once. Only the count is checked, not the text.
    api.AdminGetUnverifiedSession();
    ASSERT_TRUE(DispatchReplies(client, 1));
    EXPECT_EQ(exceptions.size(), 1u);

    ProcessConnection::Instance() = {};
    // An instance built without administrator keys must throw from the call itself, not report
    // through OnException, so there is nothing to dispatch.
    EXPECT_THROW(Api()->AdminGetUnverifiedSession(), std::logic_error);
}

}  // namespace
