/*
 * Plays the leaderboard service for the tests: an HTTP server on a free local port, run by its own
 * thread, that answers each request type as scripted. A client or admin request is unpacked and
 * decrypted, recorded and matched with its script by Respond, then written out by Send. One mutex
 * guards the script, the record of requests and the client channel, whose remote key changes with
 * each handshake. Answers with an envelope are encrypted; raw bodies go out as they are.
 */
#include "ScriptedService.h"

#include "leaderboard/records/ResponseStartNewConnectionMessage.h"
#include "toolbox/serialization/Serialization.h"

#include <stdexcept>
#include <utility>

namespace LeaderboardTesting {

namespace ps = Com::Quarnel::PackrelToolbox::Serialization;
using Com::Quarnel::PackrelToolbox::RSA::RsaCommunication;
using Com::Quarnel::Tallyo::ErrorType;
using Com::Quarnel::Tallyo::ResponseType;
using Com::Quarnel::Tallyo::MessageData::ResponseStartNewConnectionMessage;
using Com::Quarnel::Tallyo::Request::AdminRequestEnvelope;
using Com::Quarnel::Tallyo::Request::ClientRequestEnvelope;

// Chooses a misbehaviour by the request's decrypted data, read as text. No value means that the
// name is not special and the caller should answer normally.
std::optional<Answer> TroubleAnswer(const ReceivedRequest& request) {
    const std::string name(request.PlainData.begin(), request.PlainData.end());
    if (name == "slow") return Answer{.RawBody = {'s'}, .Delay = std::chrono::milliseconds(800)};
    if (name == "late") return Answer{.RawBody = {'l'}, .Delay = std::chrono::milliseconds(1500)};
    if (name == "error") return Answer{.Status = 500, .RawBody = {'e'}};
    // Carries neither an envelope nor a raw body, so the client receives a reply with nothing in
    // it.
    if (name == "empty") return Answer{};
    return std::nullopt;
}

// The admin channel is built from adminKeys, which therefore has to be declared ahead of it. The
// listening thread starts last, when the routes, the default script and the address are in place.
ScriptedService::ScriptedService()
    : serviceAdminChannel(adminKeys.RemotePrivateKeys, adminKeys.LocalPublicKey) {
    // Has no envelope, so the version goes out unencrypted.
    On(RequestType::Version, [](const ReceivedRequest&) {
        return Answer{.RawBody = {0x01, 0x00, 0x00, 0x00}};
    });
    On(RequestType::StartNewConnectionSession,
       [this](const ReceivedRequest&) { return AcceptConnection(ConnectionId); });

    server.set_tcp_nodelay(true);
    const auto client = [this](const httplib::Request& request, httplib::Response& response) {
        HandleClient(request, response);
    };
    server.Post("/Tallyo", client);
    server.Put("/Tallyo", client);
    server.Post("/Admin", [this](const httplib::Request& request, httplib::Response& response) {
        HandleAdmin(request, response);
    });
    // Binding here, before the thread starts, makes the port known and the address complete by the
    // time the constructor returns.
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) throw std::runtime_error("The scripted service found no free port");
    base = "http://127.0.0.1:" + std::to_string(port);
    listener = std::thread([this] {
        server.listen_after_bind();
        // Set even when listening fails at once; otherwise the destructor would wait for a server
        // that never runs.
        listenerDone = true;
    });
}

ScriptedService::~ScriptedService() {
    // stop() does nothing to a server that is not running yet: a test that ends before the
    // listening thread has started would otherwise wait for it forever.
    while (!server.is_running() && !listenerDone) std::this_thread::yield();
    server.stop();
    // The thread uses the server and listenerDone, so it has to finish before the members are
    // destroyed.
    listener.join();
}

// Replaces an earlier answer for the same type. The lock allows this while the server is already
// handling requests.
void ScriptedService::On(RequestType type, std::function<Answer(const ReceivedRequest&)> answer) {
    const std::lock_guard lock(mutex);
    script[type] = std::move(answer);
}

// Returns a copy made under the lock, so the caller can go through it while more requests arrive.
std::vector<ReceivedRequest> ScriptedService::Received() const {
    const std::lock_guard lock(mutex);
    return received;
}

// Hands out the service's public key along with the connection id, so that the client can encrypt
// the data it sends later.
Answer ScriptedService::AcceptConnection(std::int32_t connectionId) const {
    const ResponseStartNewConnectionMessage message(connectionId, serviceChannel.GetPublicKey());
    return {.Envelope = ResponseEnvelope(ResponseType::NewConnectionSession, true, ErrorType::None,
                                         ps::Serialize(message))};
}

// Fills in what the HTTP request itself tells. The last two members stay empty until a handler has
// decoded the body.
ReceivedRequest ScriptedService::Receive(const httplib::Request& request) {
    return {request.method,
            request.path,
            Bytes(request.body.begin(), request.body.end()),
            request.get_header_value("Content-Type"),
            {},
            {}};
}

// The client's envelope arrives readable; at most the data inside it is encrypted. It is parsed
// before the lock is taken, and the reply is sent after it is released.
void ScriptedService::HandleClient(const httplib::Request& request, httplib::Response& response) {
    ReceivedRequest entry = Receive(request);
    entry.Envelope = ps::Deserialize<ClientRequestEnvelope>(entry.Body);
    Answer answer;
    {
        const std::lock_guard lock(mutex);
        // Data is plain while there is no connection, meaning id 0, and in version queries even
        // when there is one.
        const bool encryptedData =
            entry.Envelope.ConnectionId != 0 && entry.Envelope.Type != RequestType::Version;
        entry.PlainData =
            encryptedData ? serviceChannel.DecryptBytes(entry.Envelope.Data) : entry.Envelope.Data;
        // The handshake brings the key that this and every later answer is encrypted to.
        if (entry.Envelope.Type == RequestType::StartNewConnectionSession) {
            // Has to happen before Respond, which encrypts the handshake's own answer with this
            // channel.
            serviceChannel.SetRemotePublicKeyInfo(entry.Envelope.Data);
        }
        answer = Respond(std::move(entry), serviceChannel);
    }
    Send(answer, response);
}

void ScriptedService::HandleAdmin(const httplib::Request& request, httplib::Response& response) {
    ReceivedRequest entry = Receive(request);
    Answer answer;
    {
        const std::lock_guard lock(mutex);
        // Here the whole body is encrypted, so even the request type is unknown until it has been
        // decrypted.
        const auto admin =
            ps::Deserialize<AdminRequestEnvelope>(serviceAdminChannel.DecryptBytes(entry.Body));
        entry.Envelope.Type = admin.Type;
        entry.Envelope.Data = admin.Data;
        // Already plain after the body was decrypted, so there is no second step as there is for
        // clients.
        entry.PlainData = admin.Data;
        answer = Respond(std::move(entry), serviceAdminChannel);
    }
    Send(answer, response);
}

// Expects the caller to hold the lock, since it changes received and reads script. The scripted
// function therefore runs under the lock too.
Answer ScriptedService::Respond(ReceivedRequest entry, const RsaCommunication& channel) {
    // Recorded before the script is looked up, so a request that ends in a 404 still appears in
    // Received.
    received.push_back(entry);
    const auto scripted = script.find(entry.Envelope.Type);
    if (scripted == script.end()) return {.Status = 404};
    Answer answer = scripted->second(entry);
    // An envelope takes the place of whatever raw body the script supplied.
    if (answer.Envelope) answer.RawBody = channel.EncryptBytes(ps::Serialize(*answer.Envelope));
    return answer;
}

// Outside the lock, so that a slow answer does not hold up the others.
void ScriptedService::Send(const Answer& answer, httplib::Response& response) {
    if (answer.Delay.count() > 0) std::this_thread::sleep_for(answer.Delay);
    response.status = answer.Status;
    response.set_content(std::string(answer.RawBody.begin(), answer.RawBody.end()),
                         "application/octet-stream");
}

}  // namespace LeaderboardTesting
