/*
 * Sends leaderboard requests and turns the replies into events. A request method packs its record
 * into an envelope and passes it to Command, which encrypts the data and posts it, or first runs a
 * handshake when the process has no connection yet. Replies come back through Reply to a handler
 * that decrypts them and raises the event for their kind. Administrator requests take a parallel
 * path over their own key channel and need no handshake. Connection id and keys live in
 * ProcessConnection, so every instance shares them.
 */
#include "leaderboard/client/TallyoApi.h"

#include "leaderboard/client/ProcessConnection.h"
#include "leaderboard/records/AdminVerifyGameSessionRequest.h"
#include "leaderboard/records/RequestCreatePlayerMessage.h"
#include "leaderboard/records/RequestGetPublicGameSession.h"
#include "leaderboard/records/RequestGetTopScoresMessage.h"
#include "leaderboard/records/RequestVerifyPlayerMessage.h"
#include "leaderboard/records/ResponseEnvelope.h"
#include "leaderboard/records/ResponseStartNewConnectionMessage.h"
#include "leaderboard/records/SaveGameSession.h"
#include "toolbox/serialization/BinaryReader.h"

#include <spdlog/spdlog.h>

#include <iostream>
#include <stdexcept>
#include <utility>

namespace Com::Quarnel::Tallyo {

using PackrelToolbox::RSA::RsaCommunication;
using Request::AdminRequestEnvelope;
using Request::ClientRequestEnvelope;
using Request::RequestType;

namespace {

// What a failed handshake hands to its callback. The stored ConnectionId is not set to it and
// stays 0.
constexpr std::int32_t NoConnection = -1;
constexpr const char* ConnectionRefused = "Can not create a new connection";
constexpr const char* DataError = "Data Error";

RsaCommunication& ClientChannel() {
    auto& channel = ProcessConnection::Instance().RsaClient;
    if (!channel) throw std::logic_error("The leaderboard connection has no client key pair");
    return *channel;
}

// AdminCommand lets this exception through to its caller, while HandleAdminResponse turns it into
// OnException.
RsaCommunication& AdminChannel() {
    auto& channel = ProcessConnection::Instance().RsaAdmin;
    if (!channel) throw std::logic_error("No administrator channel has been set up");
    return *channel;
}

// Raises event with the record built from the reply, building it only when someone listens.
template <class Args>
void Raise(const Engine::Event<const Args&>& event, const ResponseEnvelope& envelope) {
    if (event.HasSubscribers()) event.Invoke(Args(envelope));
}

// The handshake's answer: the service's key for this connection and the connection's id.
void AcceptConnection(const Bytes& serverReply) {
    RsaCommunication& channel = ClientChannel();
    const auto envelope = ps::Deserialize<ResponseEnvelope>(channel.DecryptBytes(serverReply));
    // Every check comes before the first change to the connection, so a refused reply leaves the
    // id at 0 and a later request can try again.
    if (!envelope.Success || envelope.Type != ResponseType::NewConnectionSession) {
        throw std::runtime_error(ConnectionRefused);
    }
    const auto message =
        ps::Deserialize<MessageData::ResponseStartNewConnectionMessage>(envelope.Data);
    // 0 and -1 mean no connection here; taking either would send every request into a new
    // handshake for ever.
    if (message.ConnectionId == 0 || message.ConnectionId == NoConnection) {
        throw std::runtime_error(ConnectionRefused);
    }
    // The key goes in before the id, because Command takes a non-zero id as the sign that the
    // channel can encrypt.
    channel.SetRemotePublicKeyInfo(message.PublicKey);
    ProcessConnection::Instance().ConnectionId = message.ConnectionId;
}

}  // namespace

// Only the client's address is kept, so the client must outlive this object.
TallyoApi::TallyoApi(std::string url, std::int32_t webTimeout,
                     HttpClient::IHttpClientWrapper& client)
    : url(std::move(url)), webTimeout(webTimeout), client(&client) {}

TallyoApi::TallyoApi(std::string url, std::int32_t webTimeout, RsaCommunication local,
                     HttpClient::IHttpClientWrapper& client)
    : TallyoApi(std::move(url), webTimeout, client) {
    // Replaces an administrator channel that is already there, for every instance in the process.
    ProcessConnection::Instance().RsaAdmin = std::move(local);
}

TallyoApi::TallyoApi(std::string url, std::int32_t webTimeout,
                     HttpClient::IHttpClientWrapper& client,
                     const std::optional<Bytes>& adminClientKeys,
                     const std::optional<Bytes>& adminServerPublicKey)
    : TallyoApi(std::move(url), webTimeout, client) {
    auto& admin = ProcessConnection::Instance().RsaAdmin;
    // Both keys are needed, and the first channel set up stays: later instances do not replace it
    // here.
    if (adminClientKeys && adminServerPublicKey && !admin) {
        admin.emplace(std::span<const std::uint8_t>(*adminClientKeys),
                      std::span<const std::uint8_t>(*adminServerPublicKey));
    }
}

void TallyoApi::RequestVersion() {
    // Goes past Command because asking for the version needs neither a connection nor encryption.
    CommandVersion(url);
}

void TallyoApi::RequestDoesPlayerExist(std::string_view emailAddressValue) {
    Command(url,
            ClientRequestEnvelope(RequestType::DoesPlayerExist,
                                  ProcessConnection::Instance().ConnectionId, emailAddressValue));
}

void TallyoApi::RequestNewPlayer(Text userName, Text referredBy, Text email,
                                 std::optional<Bytes> data) {
    const Request::RequestCreatePlayerMessage message(std::move(userName), std::move(referredBy),
                                                      std::move(email), std::move(data));
    // No player id goes along here, unlike in the game session requests.
    Command(url, Envelope(RequestType::CreateNewUser, std::nullopt, ps::Serialize(message)));
}

void TallyoApi::RequestVerifyPlayer(Text email, Text key) {
    const Request::RequestVerifyPlayerMessage message(std::move(email), std::move(key));
    Command(url, Envelope(RequestType::VerifyPlayer, std::nullopt, ps::Serialize(message)));
}

void TallyoApi::RequestGetPublicGameSession(Guid viewGameSessionId, Guid playerId) {
    const Request::RequestGetPublicGameSession message(viewGameSessionId);
    Command(url, Envelope(RequestType::GetPublicGameSession, playerId, ps::Serialize(message)));
}

void TallyoApi::RequestStartNewGameSession(std::string_view board, Guid playerId) {
    // The board's name travels as its plain characters, not through the serializer as the other
    // records do.
    Command(url, Envelope(RequestType::StartNewGameSession, playerId,
                          Bytes(board.begin(), board.end())));
}

void TallyoApi::RequestCanSendGameSession(const DTO::GameSession& gameSession, Guid playerId) {
    Command(url, Envelope(RequestType::CanSendGameSession, playerId, ps::Serialize(gameSession)));
}

void TallyoApi::RequestSendGameSession(const DTO::GameSession& gameSession, Guid playerId,
                                       Guid permission) {
    std::cout << "RequestSendGameSession" << std::endl;
    const Request::SaveGameSession message(gameSession, permission);
    Command(url, Envelope(RequestType::SaveGameSession, playerId, ps::Serialize(message)));
}

void TallyoApi::RequestGetTopResults(Guid playerID, std::uint8_t month, std::int16_t year,
                                     Text board) {
    std::cout << "RequestGetTopScoresMessage" << std::endl;
    // The record takes the year before the month, the reverse of this method's parameters.
    const Request::RequestGetTopScoresMessage message(year, month, std::move(board));
    Command(url, Envelope(RequestType::GetTopScores, playerID, ps::Serialize(message)));
}

void TallyoApi::AdminGetUnverifiedSession() {
    AdminCommand(url, AdminRequestEnvelope(RequestType::GetUnverifiedSession));
}

void TallyoApi::AdminVerifyGameSession(Guid gameSessionId, DTO::Status status) {
    const Request::AdminVerifyGameSessionRequest message(gameSessionId, status);
    AdminCommand(
        url, AdminRequestEnvelope(RequestType::SetGameSessionAsVerified, ps::Serialize(message)));
}

void TallyoApi::CreateNewConnection(const std::string& requestUrl,
                                    std::function<void(std::int32_t)> callback) {
    // A weak token lets the handshake finish after this instance is gone; the callback is then
    // dropped. Otherwise it receives the connection id, or -1 when the handshake failed.
    std::weak_ptr<TallyoApi*> alive = self;
    Handshake(requestUrl, [alive, callback = std::move(callback)](std::int32_t connectionId) {
        if (!alive.expired()) callback(connectionId);
    });
}

void TallyoApi::Command(const std::string& requestUrl, ClientRequestEnvelope envelope) {
    try {
        if (ProcessConnection::Instance().ConnectionId != 0) {
            // Only the data is encrypted here; the envelope's other fields go to the transport as
            // they are.
            envelope.Data = ClientChannel().EncryptBytes(envelope.Data);
            client->PostAsync(envelope, requestUrl, webTimeout, Reply(&TallyoApi::HandleResponse));
        } else if (envelope.Type == RequestType::Version) {
            // A version request is sent at once, without opening a connection for it.
            CommandVersion(requestUrl);
        } else {
            // The request waits for the connection; without one it is reported as timed out, so
            // that nobody waits for its answer for ever.
            std::weak_ptr<TallyoApi*> alive = self;
            Handshake(requestUrl, [alive, requestUrl, envelope = std::move(envelope)](
                                      std::int32_t connectionId) mutable {
                // The token holds a pointer to the instance, so locking it shows that the instance
                // still exists but does not keep it alive.
                const auto api = alive.lock();
                if (!api) return;
                if (connectionId == NoConnection) {
                    (*api)->OnNetworkTimeout.Invoke();
                    return;
                }
                // The envelope was built while the id was still 0, so it needs the new one. The
                // second pass through Command then finds a non-zero id and posts the request
                // instead of starting another handshake.
                envelope.ConnectionId = connectionId;
                (*api)->Command(requestUrl, std::move(envelope));
            });
        }
    } catch (const std::exception& failure) {
        spdlog::warn("Leaderboard request {} could not be sent: {}",
                     static_cast<int>(envelope.Type), failure.what());
        // Listeners see a request that could not be sent in the same way as one without a reply;
        // only the log tells them apart.
        OnNetworkTimeout.Invoke();
    }
}

void TallyoApi::CommandVersion(const std::string& requestUrl) {
    // The reply is a bare number and not an encrypted envelope, so it goes to OnVersion rather
    // than HandleResponse.
    client->PostAsync(ClientRequestEnvelope(RequestType::Version), requestUrl, webTimeout,
                      Reply(&TallyoApi::OnVersion));
}

void TallyoApi::AdminCommand(const std::string& requestUrl, const AdminRequestEnvelope& request) {
    // Here the whole envelope is serialized and encrypted, not just its data, so it is posted
    // through the overload for raw bytes. Exceptions reach the caller, as there is no catch like
    // the one in Command.
    Bytes encrypted = AdminChannel().EncryptBytes(ps::Serialize(request));
    client->PostAsync(std::move(encrypted), requestUrl, webTimeout,
                      Reply(&TallyoApi::HandleAdminResponse));
}

// Nothing guards against two handshakes at once: the reply that arrives last wins.
void TallyoApi::Handshake(const std::string& requestUrl, std::function<void(std::int32_t)> done) {
    ProcessConnection& connection = ProcessConnection::Instance();
    // The key pair is made once and kept after a failed handshake, so a later attempt offers the
    // same public key.
    if (!connection.RsaClient) connection.RsaClient.emplace();
    if (connection.ConnectionId != 0) {
        // With a connection already open, done runs before Handshake returns, so callers must be
        // ready for it at once.
        done(connection.ConnectionId);
        return;
    }
    // The id is 0 because none has been given yet. The public key goes along as the data, and
    // AcceptConnection decrypts the answer with the same key pair.
    const ClientRequestEnvelope request(RequestType::StartNewConnectionSession, 0, std::nullopt,
                                        connection.RsaClient->GetPublicKey());
    // The reply sets up the process's connection even when this instance is gone by then.
    client->PostAsync(request, requestUrl, webTimeout,
                      [done = std::move(done)](std::optional<Bytes> serverReply) {
                          // Neither a missing nor an empty reply can hold a connection, so both
                          // end the handshake without an exception.
                          if (!serverReply || serverReply->empty()) {
                              done(NoConnection);
                              return;
                          }
                          try {
                              AcceptConnection(*serverReply);
                          } catch (...) {
                              // The waiting request learns of it; the transport logs why.
                              done(NoConnection);
                              throw;
                          }
                          // Kept outside the try so that an exception thrown by done does not
                          // cause it to be called a second time with NoConnection.
                          done(ProcessConnection::Instance().ConnectionId);
                      });
}

void TallyoApi::OnVersion(const std::optional<Bytes>& bytes) {
    if (!bytes) {
        OnNetworkTimeout.Invoke();
        return;
    }
    // A bare little-endian number; anything after its four bytes is ignored.
    ps::BinaryReader reader(*bytes);
    // The lowest byte comes first: 05 01 00 00 reads as 5 + 256 = 261.
    OnResponseVersion.Invoke(reader.ReadLittleEndian<std::int32_t>());
}

void TallyoApi::HandleResponse(const std::optional<Bytes>& bytes) {
    if (!bytes) {
        OnNetworkTimeout.Invoke();
        return;
    }
    // An empty reply is told apart from a missing one: it raises OnException, while the missing
    // one counts as a timeout.
    if (bytes->empty()) {
        OnException.Invoke(std::runtime_error(DataError));
        return;
    }
    // A reply that does not decrypt or read throws to the transport, which logs and drops it.
    const auto envelope = ps::Deserialize<ResponseEnvelope>(ClientChannel().DecryptBytes(*bytes));
    // The kind alone picks the event. A new kind needs its own case here, or its replies end in
    // the default branch without any event.
    switch (envelope.Type) {
        case ResponseType::NewGameSession:
            Raise(OnResponseNewGameSessionMessage, envelope);
            break;
        case ResponseType::PlayerCreated:
            Raise(OnResponseCreatePlayerMessage, envelope);
            break;
        case ResponseType::PlayerInfo:
            Raise(OnResponseGetPlayerMessage, envelope);
            break;
        case ResponseType::CanSendGameSession:
            Raise(OnResponseCanSendSessionMessage, envelope);
            break;
        case ResponseType::SavedGameSession:
            Raise(OnResponseSavedGameSessionMessage, envelope);
            break;
        case ResponseType::PlayerKeyUpdated:
            Raise(OnResponsePlayerKeyUpdated, envelope);
            break;
        case ResponseType::DoesPlayerExist:
            Raise(OnResponseDoesPlayerExist, envelope);
            break;
        case ResponseType::TopScores:
            Raise(OnResponseGetPublicTopScoresMessage, envelope);
            break;
        case ResponseType::PublicGameSession:
            Raise(OnResponseGetPublicGameSession, envelope);
            break;
        default:
            // Error replies and kinds the client does not handle reach nobody.
            break;
    }
}

void TallyoApi::HandleAdminResponse(const std::optional<Bytes>& bytes) {
    if (!bytes) {
        OnNetworkTimeout.Invoke();
        return;
    }
    // Unlike in HandleResponse, a reply that cannot be decrypted or read is reported through
    // OnException. The try also covers Raise, so an exception from building the record or from a
    // listener ends up there too.
    try {
        const auto envelope =
            ps::Deserialize<ResponseEnvelope>(AdminChannel().DecryptBytes(*bytes));
        if (envelope.Type == ResponseType::AdminGameSession) {
            Raise(OnAdminResponseGameSession, envelope);
        } else if (envelope.Type == ResponseType::GameSessionStatusSaved) {
            // Any other kind of reply is dropped without an event.
            Raise(OnAdminResponseGameSessionStatusSaved, envelope);
        }
    } catch (const std::exception& failure) {
        OnException.Invoke(failure);
    }
}

HttpClient::ReplyCallback TallyoApi::Reply(ReplyHandler handler) {
    // Binds a handler to this instance without owning it: a reply that arrives after the instance
    // is gone is ignored instead of reaching a dead object.
    return [alive = std::weak_ptr<TallyoApi*>(self), handler](std::optional<Bytes> bytes) {
        if (const auto api = alive.lock()) ((*api)->*handler)(bytes);
    };
}

ClientRequestEnvelope TallyoApi::Envelope(RequestType type, std::optional<Guid> playerId,
                                          Bytes data) const {
    // The id is read when the envelope is built and may still be 0; Command fills in the real one
    // after the handshake.
    return {type, ProcessConnection::Instance().ConnectionId, playerId, std::move(data)};
}

}  // namespace Com::Quarnel::Tallyo
