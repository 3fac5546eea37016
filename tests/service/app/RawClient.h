#pragma once

#include "leaderboard/records/ClientRequestEnvelope.h"
#include "leaderboard/records/RequestCreatePlayerMessage.h"
#include "leaderboard/records/RequestVerifyPlayerMessage.h"
#include "leaderboard/records/ResponseEnvelope.h"
#include "leaderboard/records/ResponseStartNewConnectionMessage.h"
#include "toolbox/rsa/RsaCommunication.h"
#include "toolbox/serialization/Serialization.h"

#include <httplib.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ServiceTests {

namespace Tallyo = Com::Quarnel::Tallyo;
namespace ps = Com::Quarnel::PackrelToolbox::Serialization;
using Bytes = std::vector<std::uint8_t>;
using ps::Guid;

// The protocol spoken by hand, for what the game's client would never send: its own key pair
// and connection, one kept-alive HTTP (or HTTPS) connection to each service it is given (each
// request to the next of them, as behind a load balancer), and every reply read whatever its
// status.
class RawClient {
public:
    using RequestType = Tallyo::Request::RequestType;

    struct Reply {
        int Status = 0;
        // The reply opened: sealed for this client, or plain with an error status.
        std::optional<Tallyo::ResponseEnvelope> Envelope;
        // The size of the envelope as the service serialized it, before it sealed it.
        std::size_t PlainBytes = 0;
        // From sending the request until the whole reply was in.
        std::chrono::steady_clock::duration RoundTrip{};
        bool Succeeded() const { return Envelope && Envelope->Success; }
        Tallyo::ErrorType Error() const {
            return Envelope ? Envelope->Error : Tallyo::ErrorType::None;
        }
    };

    // origin is the service's scheme, host and port; caCertificate names the PEM file its
    // HTTPS certificate is checked against.
    explicit RawClient(const std::string& origin, const std::string& caCertificate = "")
        : RawClient(std::vector<std::string>{origin}, caCertificate) {}
    explicit RawClient(const std::vector<std::string>& origins,
                       const std::string& caCertificate = "") {
        for (const std::string& origin : origins) {
            httplib::Client& http =
                *services.emplace_back(std::make_unique<httplib::Client>(origin));
            http.set_keep_alive(true);
            http.set_tcp_nodelay(true);
            http.set_read_timeout(10, 0);
            if (!caCertificate.empty()) http.set_ca_cert_path(caCertificate.c_str());
        }
    }

    Reply Handshake() {
        const Reply reply = Put(ps::Serialize(Tallyo::Request::ClientRequestEnvelope(
            RequestType::StartNewConnectionSession, 0, std::nullopt, channel.GetPublicKey())));
        if (reply.Succeeded()) {
            const auto opened =
                ps::Deserialize<Tallyo::MessageData::ResponseStartNewConnectionMessage>(
                    reply.Envelope->Data);
            channel.SetRemotePublicKeyInfo(opened.PublicKey);
            connection = opened.ConnectionId;
        }
        return reply;
    }

    // The payload encrypted for the service, as the game sends it.
    Reply Send(RequestType type, const Bytes& payload, std::optional<Guid> player = {}) {
        return SendData(type, channel.EncryptBytes(payload), player);
    }
    // The data as it is, encrypted or not.
    Reply SendData(RequestType type, const Bytes& data, std::optional<Guid> player = {}) {
        return Put(
            ps::Serialize(Tallyo::Request::ClientRequestEnvelope(type, connection, player, data)));
    }
    // Only the HTTP status and the round trip: the sealed reply is left unopened, which costs a
    // client far more than the service (one private-key operation per 128 bytes of it).
    Reply SendUnopened(RequestType type, const Bytes& payload, std::optional<Guid> player = {}) {
        return Put(ps::Serialize(Tallyo::Request::ClientRequestEnvelope(
                       type, connection, player, channel.EncryptBytes(payload))),
                   false);
    }

    Reply Verify(const std::string& email, const std::string& code) {
        return Send(RequestType::VerifyPlayer,
                    ps::Serialize(Tallyo::Request::RequestVerifyPlayerMessage(email, code)));
    }
    Reply Create(const std::string& userName, const std::string& email) {
        return Send(
            RequestType::CreateNewUser,
            ps::Serialize(Tallyo::Request::RequestCreatePlayerMessage(userName, "", email)));
    }
    Reply Exists(const std::string& email) {
        return Send(RequestType::DoesPlayerExist, Bytes(email.begin(), email.end()));
    }

    Reply Put(const Bytes& body, bool open = true) {
        Reply reply;
        const std::string sent(body.begin(), body.end());
        httplib::Client& http = *services[next++ % services.size()];
        const auto started = std::chrono::steady_clock::now();
        const auto result = http.Put("/Tallyo", sent, "application/octet-stream");
        reply.RoundTrip = std::chrono::steady_clock::now() - started;
        if (!result) return reply;
        reply.Status = result->status;
        if (!open) return reply;
        const Bytes bytes(result->body.begin(), result->body.end());
        try {
            const Bytes plain = result->status == 200 ? channel.DecryptBytes(bytes) : bytes;
            reply.PlainBytes = plain.size();
            reply.Envelope = ps::Deserialize<Tallyo::ResponseEnvelope>(plain);
        } catch (const std::exception&) {
        }
        return reply;
    }

    std::int32_t Connection() const { return connection; }
    const Com::Quarnel::PackrelToolbox::RSA::RsaCommunication& Channel() const { return channel; }

private:
    std::vector<std::unique_ptr<httplib::Client>> services;
    std::size_t next = 0;
    Com::Quarnel::PackrelToolbox::RSA::RsaCommunication channel;
    std::int32_t connection = 0;
};

}  // namespace ServiceTests
