/*
 * Takes one request body from raw bytes to a finished reply. Handle first reads the body as a
 * client envelope, whose header is plain and whose data is encrypted; what does not read as one
 * goes to HandleAdmin, which expects a body encrypted whole. A version request and a new
 * connection are answered before any stored key is looked up, and the rest need the key of their
 * connection. Sizes and budgets are checked ahead of decryption, and handlers run inside Guarded,
 * which turns exceptions into refusals. Small helpers take the reply by value and return it with
 * status, body and log fields set.
 */
#include "service/handlers/RequestRouter.h"

#include "leaderboard/records/AdminRequestEnvelope.h"
#include "leaderboard/records/ClientRequestEnvelope.h"
#include "leaderboard/records/ResponseStartNewConnectionMessage.h"
#include "service/handlers/ProtocolNames.h"
#include "service/storage/StorageError.h"
#include "toolbox/crypto/CryptographicException.h"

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

// A 1024-bit RSA key encrypts into blocks of 128 bytes (1024 / 8), so the length of a ciphertext
// tells how many private key operations it costs to open.
constexpr std::size_t RsaBlockBytes = 128;
// What an envelope adds around its payload: type, connection, player id and lengths.
constexpr std::size_t EnvelopeBytes = 1024;

// Only the exact bytes of a record count as that record: the serializer would accept trailing
// bytes, and random bytes that happen to start like an envelope must not pass for one.
template <class Envelope>
std::optional<Envelope> ReadExactly(std::span<const std::uint8_t> body) {
    try {
        auto envelope = ps::Deserialize<Envelope>(body);
        // Writing the record back and comparing catches what a successful read does not show: any
        // leftover or differently encoded byte makes the two unequal.
        const Bytes again = ps::Serialize(envelope);
        if (std::ranges::equal(again, body)) return envelope;
    } catch (const std::exception&) {
    }
    // A mismatch and an exception end alike, so callers see only that there was no such record.
    return std::nullopt;
}

// A refusal carries the same response type a success would, so the type is worked out from the
// request alone. RunHandlers names the types for its own answers, and the two must agree. Request
// types without a case get Error.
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

// Runs a handler, turning its failures into the refusal the client can show and noting the
// cause for the log. Overloaded goes on to the caller, which answers it with HTTP 503.
template <class Handler>
ResponseEnvelope Guarded(RequestType type, RoutedReply& reply, Handler&& handler) {
    try {
        return handler();
    } catch (const Overloaded&) {
        // Clauses are tried in order, so this one stands ahead of std::exception, which could
        // otherwise turn an overload into an ordinary refusal.
        throw;
    } catch (const InvalidPayload&) {
        // Failure stays empty here: a payload that does not read is the client's mistake, not
        // trouble in the service.
        return RefusalFor(type, ErrorType::InvalidRequest);
    } catch (const Storage::StorageError& error) {
        // The cause goes to Failure for the log, while the client learns only the error type.
        reply.Failure = std::string("store failure: ") + error.what();
        return RefusalFor(type, ErrorType::DatabaseError);
    } catch (const std::exception& error) {
        reply.Failure = error.what();
        return RefusalFor(type, ErrorType::Exception);
    }
}

std::string ResultOf(const ResponseEnvelope& reply) {
    return reply.Success ? "ok" : NameOf(reply.Error);
}

// The reply comes in with whatever is already known, such as request name and connection, and
// keeps it for the log. The reason goes into Result, since the fault lies with the body.
RoutedReply BadRequest(RoutedReply reply, std::string reason) {
    reply.HttpStatus = 400;
    reply.Body.clear();
    reply.Result = "bad request: " + std::move(reason);
    return reply;
}

// Unlike a bad request, the reason goes into Failure, because it tells the operator about the
// service's own limits.
RoutedReply Overload(RoutedReply reply, std::string reason) {
    reply.HttpStatus = 503;
    reply.Body.clear();
    reply.Result = "overloaded";
    reply.Failure = std::move(reason);
    return reply;
}

// Where no key can seal a refusal, it goes back plain, with an error status.
RoutedReply PlainRefusal(RoutedReply reply, int status, RequestType type, ErrorType error) {
    reply.HttpStatus = status;
    reply.Result = NameOf(error);
    reply.Body = ps::Serialize(RefusalFor(type, error));
    return reply;
}

// Rounds up, so a part block is charged as a whole one: 128 bytes cost 1, 129 cost 2, and empty
// data costs nothing.
std::size_t BlocksOf(std::size_t bytes) {
    return (bytes + RsaBlockBytes - 1) / RsaBlockBytes;
}

}  // namespace

// Everything is held by reference or pointer and nothing is owned, so all of it must outlive the
// router.
RequestRouter::RequestRouter(Keys::ConnectionKeys& connectionKeys, const Keys::Channel* adminKeys,
                             PeerBudgets& peerBudgets, Handlers requestHandlers)
    : connections(connectionKeys),
      admin(adminKeys),
      budgets(peerBudgets),
      handlers(requestHandlers) {}

// Takes the larger of the two limits, so the bound still covers every request type if the ordinary
// limit is set above the upload limit.
std::size_t RequestRouter::MaxBodyBytes() const {
    return std::max(budgets.Limits().MaxUploadDataBytes, budgets.Limits().MaxRequestDataBytes) +
           EnvelopeBytes;
}

RoutedReply RequestRouter::HandleAdmin(std::span<const std::uint8_t> body,
                                       const std::string& ipAddress) const {
    RoutedReply reply;
    // Administrator requests are encrypted whole; nothing else is a whole number of blocks that
    // opens under the administrator key. They are small, and opening one is paid for like any
    // other decryption.
    if (!admin || body.empty() || body.size() % RsaBlockBytes != 0 ||
        body.size() > budgets.Limits().MaxRequestDataBytes) {
        return BadRequest(std::move(reply), "not a request");
    }
    // No connection stands behind an administrator request, so 0 is passed in its place. Payment
    // comes before decryption, so a body that fails to open has been paid for too; one of 256
    // bytes costs two blocks.
    if (!budgets.TakeRsaBlocks(ipAddress, 0, BlocksOf(body.size()))) {
        return Overload(std::move(reply), "the peer's decryption budget is spent");
    }
    std::optional<AdminRequestEnvelope> request;
    try {
        // A body that does not decrypt and one that decrypts to something else both leave request
        // empty and get the same answer.
        request = ReadExactly<AdminRequestEnvelope>(admin->DecryptBytes(body));
    } catch (const std::exception&) {
    }
    if (!request) return BadRequest(std::move(reply), "not a request");

    reply.RequestName = NameOf(request->Type);
    ResponseEnvelope response;
    try {
        // Guarded writes Failure into reply through a reference, so reply may be moved away only
        // after this call has ended.
        response = Guarded(request->Type, reply, [&] {
            switch (request->Type) {
                case RequestType::GetUnverifiedSession:
                    return handlers.Admin.GetUnverifiedSession();
                case RequestType::SetGameSessionAsVerified:
                    return handlers.Admin.SetGameSessionAsVerified(request->Data);
                default:
                    // Player request types are refused here even under the administrator key.
                    return RefusalFor(request->Type, ErrorType::InvalidRequest);
            }
        });
    } catch (const Overloaded& refusal) {
        return Overload(std::move(reply), refusal.what());
    }
    reply.Result = ResultOf(response);
    // Refusals are sealed as well and keep HTTP status 200; the administrator reads the outcome
    // from the envelope.
    reply.Body = admin->EncryptBytes(ps::Serialize(response));
    return reply;
}

RoutedReply RequestRouter::Handle(std::span<const std::uint8_t> body,
                                  const std::string& ipAddress) const {
    const std::optional<ClientRequestEnvelope> request = ReadExactly<ClientRequestEnvelope>(body);
    if (!request) return HandleAdmin(body, ipAddress);

    RoutedReply reply;
    reply.RequestName = NameOf(request->Type);
    // Both ids are what the sender wrote and nothing has confirmed them yet; they are kept so that
    // the log has them on every later exit.
    reply.ConnectionId = request->ConnectionId;
    reply.PlayerId = request->PlayerID;
    // Answered before any key or budget is touched, with the bare integer instead of a response
    // envelope.
    if (request->Type == RequestType::Version) {
        reply.Body = VersionReply;
        reply.Result = "ok";
        return reply;
    }

    if (request->Type == RequestType::StartNewConnectionSession) {
        // Counted before Begin works on the client's key, so handshakes that fail count as well.
        if (!budgets.TakeHandshake(ipAddress)) {
            return Overload(std::move(reply), "too many handshakes from one address");
        }
        std::optional<Keys::ConnectionKeys::NewConnection> opened;
        try {
            opened = connections.Begin(request->Data, ipAddress);
        } catch (const Com::Quarnel::PackrelToolbox::Crypto::CryptographicException&) {
            // No reply can be sealed for a key that is no public key.
            return BadRequest(std::move(reply), "the client key is no 1024-bit public key");
        }
        // An empty result is no fault of the client's, hence 503 and not 400.
        if (!opened) return Overload(std::move(reply), "no connection key pair ready");
        const ResponseEnvelope response = Guarded(request->Type, reply, [&] {
            // Keep comes before Granted: if it throws, Guarded answers with a refusal, and the
            // client is not given an id for a connection that was not kept.
            connections.Keep(*opened);
            return Granted(ResponseType::NewConnectionSession,
                           Payload(Tallyo::MessageData::ResponseStartNewConnectionMessage(
                               opened->Id, opened->ServicePublicKey)));
        });
        reply.ConnectionId = opened->Id;
        reply.Result = ResultOf(response);
        // The key comes from opened, not from a lookup, so even the refusal after a failed Keep
        // can be sealed.
        reply.Body = opened->ToClient->EncryptBytes(ps::Serialize(response));
        return reply;
    }

    std::shared_ptr<const Keys::Channel> channel;
    try {
        // An exception means the keys could not be read and gives 500; null means there is no such
        // connection and gives 401.
        channel = connections.Find(request->ConnectionId);
    } catch (const std::exception& error) {
        reply.Failure = std::string("connection keys unreadable: ") + error.what();
        return PlainRefusal(std::move(reply), 500, request->Type, ErrorType::DatabaseError);
    }
    if (!channel) {
        return PlainRefusal(std::move(reply), 401, request->Type,
                            ErrorType::InvalidConnectionSession);
    }
    // Leaves HttpStatus alone, so a handler's refusal travels as a sealed envelope with status
    // 200.
    const auto seal = [&](RoutedReply sealed, const ResponseEnvelope& response) {
        sealed.Result = ResultOf(response);
        sealed.Body = channel->EncryptBytes(ps::Serialize(response));
        return sealed;
    };

    // Only an upload carries more than a few kilobytes; the type is read before anything is
    // decrypted.
    const RequestLimits& limits = budgets.Limits();
    const std::size_t largest = request->Type == RequestType::SaveGameSession
                                    ? limits.MaxUploadDataBytes
                                    : limits.MaxRequestDataBytes;
    // The connection's key is known by now, so this refusal can be sealed. Data of exactly the
    // limit still passes.
    if (request->Data.size() > largest) {
        return seal(std::move(reply), RefusalFor(request->Type, ErrorType::InvalidRequest));
    }
    // Charged to the address and the connection together: 300 bytes of data cost 3 blocks.
    if (!budgets.TakeRsaBlocks(ipAddress, request->ConnectionId, BlocksOf(request->Data.size()))) {
        return Overload(std::move(reply), "the decryption budget is spent");
    }
    // Declared outside the condition so that the slot is held until decryption is over. Only
    // uploads can need one, as other types of this size were refused above, and a small upload
    // goes without.
    PeerBudgets::DecryptionSlot slot;
    if (request->Data.size() > limits.MaxRequestDataBytes) {
        slot = budgets.TryLargeDecryption();
        if (!slot) return Overload(std::move(reply), "every large decryption slot is busy");
    }
    Bytes payload;
    try {
        payload = channel->DecryptBytes(request->Data);
    } catch (const std::exception&) {
        return BadRequest(std::move(reply), "the data does not open under the connection's key");
    }
    // Gives the slot up before the handler runs, so that store work does not keep other large
    // uploads waiting.
    slot = {};

    // The player id is still only a claim here; the run handlers look the player up through
    // FindVerifiedPlayer before acting on it.
    const RequestContext context{request->ConnectionId, request->PlayerID, ipAddress};
    ResponseEnvelope response;
    try {
        response = Guarded(request->Type, reply, [&] {
            switch (request->Type) {
                case RequestType::DoesPlayerExist:
                    return handlers.Players.DoesPlayerExist(payload);
                case RequestType::CreateNewUser:
                    return handlers.Players.CreateNewUser(context, payload);
                case RequestType::VerifyPlayer:
                    return handlers.Players.VerifyPlayer(context, payload);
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
                    // Administrator types sent in a client envelope end here too.
                    return RefusalFor(request->Type, ErrorType::InvalidRequest);
            }
        });
    } catch (const Overloaded& refusal) {
        return Overload(std::move(reply), refusal.what());
    }
    return seal(std::move(reply), response);
}

}  // namespace Orbvale::Service::Handlers
