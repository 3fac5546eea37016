#include "service/handlers/RequestRouter.h"

#include "leaderboard/records/AdminRequestEnvelope.h"
#include "leaderboard/records/ClientRequestEnvelope.h"
#include "leaderboard/records/ResponseStartNewConnectionMessage.h"
#include "service/handlers/ProtocolNames.h"
#include "service/storage/StorageError.h"
#include "toolbox/crypto/CryptographicException.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace Orbvale::Service::Handlers {

namespace {

namespace Tallyo = Com::Quarnel::Tallyo;
namespace ps = Com::Quarnel::PackrelToolbox::Serialization;
using Tallyo::Request::AdminRequestEnvelope;
using Tallyo::Request::ClientRequestEnvelope;
using Tallyo::Request::RequestType;

// The protocol version this service speaks, sent as a bare little-endian integer.
const Bytes VersionReply = {0x01, 0x00, 0x00, 0x00};

// Only the exact bytes of a record count as that record: the serializer would accept trailing
// bytes, and random bytes that happen to start like an envelope must not pass for one.
template <class Envelope>
std::optional<Envelope> ReadExactly(std::span<const std::uint8_t> body) {
    try {
        auto envelope = ps::Deserialize<Envelope>(body);
        const Bytes again = ps::Serialize(envelope);
        if (std::ranges::equal(again, body)) return envelope;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

ResponseType ReplyTypeFor(RequestType type) {
    switch (type) {
        case RequestType::CreateNewUser:
            return ResponseType::PlayerCreated;
        case RequestType::StartNewGameSession:
            return ResponseType::NewGameSession;
        case RequestType::StartNewConnectionSession:
            return ResponseType::NewConnectionSession;
        case RequestType::VerifyPlayer:
            return ResponseType::PlayerInfo;
        case RequestType::CanSendGameSession:
            return ResponseType::CanSendGameSession;
        case RequestType::SaveGameSession:
            return ResponseType::SavedGameSession;
        case RequestType::GetUnverifiedSession:
            return ResponseType::AdminGameSession;
        case RequestType::SetGameSessionAsVerified:
            return ResponseType::GameSessionStatusSaved;
        case RequestType::DoesPlayerExist:
            return ResponseType::DoesPlayerExist;
        case RequestType::GetTopScores:
            return ResponseType::TopScores;
        case RequestType::GetPublicGameSession:
            return ResponseType::PublicGameSession;
        default:
            return ResponseType::Error;
    }
}

// A does-player-exist reply always carries its one byte, which the client reads whatever the
// outcome.
ResponseEnvelope RefusalFor(RequestType type, ErrorType error) {
    const ResponseType reply = ReplyTypeFor(type);
    return Refused(reply, error, reply == ResponseType::DoesPlayerExist ? Bytes{0} : Bytes{});
}

// Runs a handler, turning its failures into the refusal the client can show.
template <class Handler>
ResponseEnvelope Guarded(RequestType type, Handler&& handler) {
    try {
        return handler();
    } catch (const InvalidPayload&) {
        return RefusalFor(type, ErrorType::InvalidRequest);
    } catch (const Storage::StorageError& error) {
        spdlog::error("{}: store failure: {}", NameOf(type), error.what());
        return RefusalFor(type, ErrorType::DatabaseError);
    } catch (const std::exception& error) {
        spdlog::error("{}: {}", NameOf(type), error.what());
        return RefusalFor(type, ErrorType::Exception);
    }
}

std::string ResultOf(const ResponseEnvelope& reply) {
    return reply.Success ? "ok" : NameOf(reply.Error);
}

RoutedReply BadRequest(RoutedReply reply, std::string reason) {
    reply.HttpStatus = 400;
    reply.Body.clear();
    reply.Result = "bad request: " + std::move(reason);
    return reply;
}

}  // namespace

RequestRouter::RequestRouter(Keys::ConnectionKeys& connectionKeys, const Keys::Channel* adminKeys,
                             Handlers requestHandlers)
    : connections(connectionKeys), admin(adminKeys), handlers(requestHandlers) {}

RoutedReply RequestRouter::Handle(std::span<const std::uint8_t> body,
                                  const std::string& ipAddress) const {
    RoutedReply reply;
    const std::optional<ClientRequestEnvelope> request = ReadExactly<ClientRequestEnvelope>(body);
    if (!request) {
        // Administrator requests are encrypted whole; nothing else is a whole number of blocks
        // that opens under the administrator key.
        std::optional<AdminRequestEnvelope> adminRequest;
        if (admin) {
            try {
                adminRequest = ReadExactly<AdminRequestEnvelope>(admin->DecryptBytes(body));
            } catch (const std::exception&) {
            }
        }
        if (!adminRequest) return BadRequest(std::move(reply), "not a request");
        reply.RequestName = NameOf(adminRequest->Type);
        const ResponseEnvelope response = Guarded(adminRequest->Type, [&] {
            switch (adminRequest->Type) {
                case RequestType::GetUnverifiedSession:
                    return handlers.Admin.GetUnverifiedSession();
                case RequestType::SetGameSessionAsVerified:
                    return handlers.Admin.SetGameSessionAsVerified(adminRequest->Data);
                default:
                    return RefusalFor(adminRequest->Type, ErrorType::InvalidRequest);
            }
        });
        reply.Result = ResultOf(response);
        reply.Body = admin->EncryptBytes(ps::Serialize(response));
        return reply;
    }

    reply.RequestName = NameOf(request->Type);
    reply.ConnectionId = request->ConnectionId;
    reply.PlayerId = request->PlayerID;
    if (request->Type == RequestType::Version) {
        reply.Body = VersionReply;
        reply.Result = "ok";
        return reply;
    }

    if (request->Type == RequestType::StartNewConnectionSession) {
        Keys::ConnectionKeys::OpenedConnection opened;
        try {
            opened = connections.Open(request->Data, ipAddress);
        } catch (const Com::Quarnel::PackrelToolbox::Crypto::CryptographicException&) {
            // No reply can be sealed for a key that is no public key.
            return BadRequest(std::move(reply), "the client key is no 1024-bit public key");
        }
        reply.ConnectionId = opened.Id;
        reply.Result = "ok";
        reply.Body = opened.ToClient->EncryptBytes(
            ps::Serialize(Granted(ResponseType::NewConnectionSession,
                                  Payload(Tallyo::MessageData::ResponseStartNewConnectionMessage(
                                      opened.Id, opened.ServicePublicKey)))));
        return reply;
    }

    const std::shared_ptr<const Keys::Channel> channel = connections.Find(request->ConnectionId);
    if (!channel) {
        // There is no key to seal this refusal with: it goes back plain, with an error status.
        reply.HttpStatus = 401;
        reply.Result = NameOf(ErrorType::InvalidConnectionSession);
        reply.Body = ps::Serialize(RefusalFor(request->Type, ErrorType::InvalidConnectionSession));
        return reply;
    }
    Bytes payload;
    try {
        payload = channel->DecryptBytes(request->Data);
    } catch (const std::exception&) {
        return BadRequest(std::move(reply), "the data does not open under the connection's key");
    }

    const RequestContext context{request->ConnectionId, request->PlayerID, ipAddress};
    const ResponseEnvelope response = Guarded(request->Type, [&] {
        switch (request->Type) {
            case RequestType::DoesPlayerExist:
                return handlers.Players.DoesPlayerExist(payload);
            case RequestType::CreateNewUser:
                return handlers.Players.CreateNewUser(payload);
            case RequestType::VerifyPlayer:
                return handlers.Players.VerifyPlayer(payload);
            case RequestType::StartNewGameSession:
                return handlers.Runs.StartNewGameSession(context, payload);
            case RequestType::CanSendGameSession:
                return handlers.Runs.CanSendGameSession(context, payload);
            case RequestType::SaveGameSession:
                return handlers.Runs.SaveGameSession(context, payload);
            case RequestType::GetTopScores:
                return handlers.Lists.GetTopScores(payload);
            case RequestType::GetPublicGameSession:
                return handlers.Lists.GetPublicGameSession(context, payload);
            default:
                return RefusalFor(request->Type, ErrorType::InvalidRequest);
        }
    });
    reply.Result = ResultOf(response);
    reply.Body = channel->EncryptBytes(ps::Serialize(response));
    return reply;
}

}  // namespace Orbvale::Service::Handlers
