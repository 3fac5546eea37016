#pragma once

#include "engine/core/Event.h"
#include "leaderboard/client/IHttpClientWrapper.h"
#include "leaderboard/networking/ResponseAdminGameSessionArgs.h"
#include "leaderboard/networking/ResponseArgs.h"
#include "leaderboard/networking/ResponseCanSendSessionMessageArgs.h"
#include "leaderboard/networking/ResponseCreatePlayerMessageArgs.h"
#include "leaderboard/networking/ResponseDoesPlayerExistResponseMessageArgs.h"
#include "leaderboard/networking/ResponseGetPlayerMessageArgs.h"
#include "leaderboard/networking/ResponseGetPublicGameSessionArgs.h"
#include "leaderboard/networking/ResponseGetPublicTopScoresMessageArgs.h"
#include "leaderboard/networking/ResponseNewGameSessionMessageArgs.h"
#include "leaderboard/networking/ResponsePlayerKeyUpdatedMessageArgs.h"
#include "leaderboard/records/AdminRequestEnvelope.h"
#include "leaderboard/records/ClientRequestEnvelope.h"
#include "leaderboard/records/GameSession.h"
#include "leaderboard/records/RecordTypes.h"
#include "leaderboard/records/Status.h"
#include "toolbox/rsa/RsaCommunication.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Com::Quarnel::Tallyo {

// The game's one way to the leaderboard service. Each operation sends one request and returns;
// its answer arrives as one of the events below. Every instance shares the process's connection
// (ProcessConnection). Calls and transport callbacks must all come on one thread; replies that
// arrive after the instance is gone are dropped.
class TallyoApi {
public:
    // The protocol version this client speaks; a service that answers RequestVersion with
    // another one cannot be played against.
    static constexpr std::int32_t ProtocolVersion = 1;

    // None of the constructors touches the network.
    TallyoApi(std::string url, std::int32_t webTimeout, HttpClient::IHttpClientWrapper& client);
    // Makes local the process's administrator channel, replacing any earlier one.
    TallyoApi(std::string url, std::int32_t webTimeout, PackrelToolbox::RSA::RsaCommunication local,
              HttpClient::IHttpClientWrapper& client);
    // Builds the administrator channel from the administrator's key pair blob and the service's
    // administrator public key blob, when both are given and the process has no channel yet.
    TallyoApi(std::string url, std::int32_t webTimeout, HttpClient::IHttpClientWrapper& client,
              const std::optional<Bytes>& adminClientKeys,
              const std::optional<Bytes>& adminServerPublicKey);
    TallyoApi(const TallyoApi&) = delete;
    TallyoApi& operator=(const TallyoApi&) = delete;

    // The service's protocol version, never encrypted and without a handshake.
    void RequestVersion();
    void RequestDoesPlayerExist(std::string_view emailAddressValue);
    void RequestNewPlayer(Text userName, Text referredBy, Text email,
                          std::optional<Bytes> data = std::nullopt);
    // Answered with OnResponseGetPlayerMessage.
    void RequestVerifyPlayer(Text email, Text key);
    void RequestGetPublicGameSession(Guid viewGameSessionId, Guid playerId);
    void RequestStartNewGameSession(std::string_view board, Guid playerId);
    void RequestCanSendGameSession(const DTO::GameSession& gameSession, Guid playerId);
    void RequestSendGameSession(const DTO::GameSession& gameSession, Guid playerId,
                                Guid permission);
    void RequestGetTopResults(Guid playerID, std::uint8_t month, std::int16_t year, Text board);

    // Throw std::logic_error when the process has no administrator channel.
    void AdminGetUnverifiedSession();
    void AdminVerifyGameSession(Guid gameSessionId, DTO::Status status);

    // Opens the process's connection unless it is open, then calls callback with its id, or
    // with -1 when no connection came of it (no reply, an empty or refused one). Without an
    // open connection every request does this first.
    void CreateNewConnection(const std::string& url, std::function<void(std::int32_t)> callback);

    Engine::Event<const Networking::ResponseGetPublicGameSessionArgs&>
        OnResponseGetPublicGameSession;
    Engine::Event<const Networking::ResponseCreatePlayerMessageArgs&> OnResponseCreatePlayerMessage;
    Engine::Event<const Networking::ResponsePlayerKeyUpdatedMessageArgs&>
        OnResponsePlayerKeyUpdated;
    Engine::Event<const Networking::ResponseGetPlayerMessageArgs&> OnResponseGetPlayerMessage;
    Engine::Event<const Networking::ResponseDoesPlayerExistResponseMessageArgs&>
        OnResponseDoesPlayerExist;
    Engine::Event<const Networking::ResponseArgs&> OnResponseSavedGameSessionMessage;
    Engine::Event<const Networking::ResponseCanSendSessionMessageArgs&>
        OnResponseCanSendSessionMessage;
    Engine::Event<const Networking::ResponseNewGameSessionMessageArgs&>
        OnResponseNewGameSessionMessage;
    Engine::Event<const Networking::ResponseGetPublicTopScoresMessageArgs&>
        OnResponseGetPublicTopScoresMessage;
    Engine::Event<std::int32_t> OnResponseVersion;
    Engine::Event<const Networking::ResponseAdminGameSessionArgs&> OnAdminResponseGameSession;
    Engine::Event<const Networking::ResponseArgs&> OnAdminResponseGameSessionStatusSaved;
    // No reply came, or the request could not be sent.
    Engine::Event<> OnNetworkTimeout;
    // An empty reply ("Data Error"), or any failure in an administrator reply.
    Engine::Event<const std::exception&> OnException;

private:
    using ReplyHandler = void (TallyoApi::*)(const std::optional<Bytes>&);

    void Command(const std::string& requestUrl, Request::ClientRequestEnvelope envelope);
    void CommandVersion(const std::string& requestUrl);
    void AdminCommand(const std::string& requestUrl, const Request::AdminRequestEnvelope& request);
    void Handshake(const std::string& requestUrl, std::function<void(std::int32_t)> done);

    void OnVersion(const std::optional<Bytes>& bytes);
    void HandleResponse(const std::optional<Bytes>& bytes);
    void HandleAdminResponse(const std::optional<Bytes>& bytes);

    // A transport callback that reaches handler only while this instance exists.
    HttpClient::ReplyCallback Reply(ReplyHandler handler);
    Request::ClientRequestEnvelope Envelope(Request::RequestType type, std::optional<Guid> playerId,
                                            Bytes data) const;

    std::string url;
    std::int32_t webTimeout;
    HttpClient::IHttpClientWrapper* client;
    // Transport callbacks hold it weakly, so a reply for a destroyed instance is dropped.
    std::shared_ptr<TallyoApi*> self = std::make_shared<TallyoApi*>(this);
};

}  // namespace Com::Quarnel::Tallyo
