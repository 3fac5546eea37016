#pragma once

#include "leaderboard/records/AdminRequestEnvelope.h"
#include "leaderboard/records/ClientRequestEnvelope.h"
#include "leaderboard/records/RecordTypes.h"
#include "leaderboard/records/RequestType.h"
#include "leaderboard/records/ResponseEnvelope.h"
#include "toolbox/rsa/KeyPairs.h"
#include "toolbox/rsa/RsaCommunication.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace LeaderboardTesting {

using Com::Quarnel::Tallyo::Bytes;
using Com::Quarnel::Tallyo::ResponseEnvelope;
using Com::Quarnel::Tallyo::Request::RequestType;

// One request as the service received it.
struct ReceivedRequest {
    std::string Method;
    std::string Path;
    Bytes Body;
    std::string ContentType;
    // Client requests: the envelope as sent. Administrator requests: Type and Data of the
    // decrypted administrator envelope.
    Com::Quarnel::Tallyo::Request::ClientRequestEnvelope Envelope;
    // Data decrypted with the service's key where the client encrypted it.
    Bytes PlainData;
};

// What the service answers to one request: an envelope encrypted for its sender or raw bytes,
// with a status, after an optional delay.
struct Answer {
    int Status = 200;
    std::optional<ResponseEnvelope> Envelope{};
    // Sent as it is when there is no envelope.
    Bytes RawBody{};
    std::chrono::milliseconds Delay{0};
};

// The answers that put a transport to the test, chosen by a plain request's Data: "slow" (800 ms
// late), "late" (1500 ms late), "error" (status 500) and "empty" (an empty body); nothing for
// any other name.
std::optional<Answer> TroubleAnswer(const ReceivedRequest& request);

// The leaderboard service's wire protocol on 127.0.0.1, driven by a script: it decrypts what
// the client encrypted and encrypts its answers to the client's key. Client requests go to
// "/Tallyo" (POST or PUT), administrator requests to "/Admin". Version queries answer 1 and
// handshakes hand out connection id 7 unless the script says otherwise.
class ScriptedService {
public:
    static constexpr std::int32_t ConnectionId = 7;

    ScriptedService();
    ~ScriptedService();

    std::string Url() const { return base + "/Tallyo"; }
    std::string AdminUrl() const { return base + "/Admin"; }

    void On(RequestType type, std::function<Answer(const ReceivedRequest&)> answer);
    std::vector<ReceivedRequest> Received() const;

    // The administrator's key pair blob and the service's administrator public key blob.
    const Bytes& AdminClientKeys() const { return adminKeys.LocalPrivateKeys; }
    const Bytes& AdminServerPublicKey() const { return adminKeys.RemotePublicKey; }

    // A handshake answer accepting the connection with the given id.
    Answer AcceptConnection(std::int32_t connectionId) const;

private:
    static ReceivedRequest Receive(const httplib::Request& request);
    void HandleClient(const httplib::Request& request, httplib::Response& response);
    void HandleAdmin(const httplib::Request& request, httplib::Response& response);
    // Records the request and returns the script's answer with its body encrypted by channel;
    // called with the mutex held.
    Answer Respond(ReceivedRequest entry,
                   const Com::Quarnel::PackrelToolbox::RSA::RsaCommunication& channel);
    static void Send(const Answer& answer, httplib::Response& response);

    mutable std::mutex mutex;
    std::map<RequestType, std::function<Answer(const ReceivedRequest&)>> script;
    std::vector<ReceivedRequest> received;
    Com::Quarnel::PackrelToolbox::RSA::RsaCommunication serviceChannel;
    Com::Quarnel::PackrelToolbox::PackrelToolbox::RSA::KeyPairs adminKeys{1024};
    Com::Quarnel::PackrelToolbox::RSA::RsaCommunication serviceAdminChannel;

    httplib::Server server;
    std::string base;
    std::atomic<bool> listenerDone{false};
    std::thread listener;
};

}  // namespace LeaderboardTesting
