/*
 * Puts the service through broken requests, a full disk and a restart, and checks both what it
 * answers and what it keeps. Malformed envelopes are built by hand and sent over plain HTTP, while
 * the game's client supplies the valid player, run and connection around them. The helpers that
 * fill the disk and capture the log change state of the whole process, so they work only because
 * the service runs inside the test's process, and they must be scoped tightly.
 */
#include "RawClient.h"
#include "ServiceFixture.h"
#include "leaderboard/records/ClientRequestEnvelope.h"
#include "leaderboard/records/ResponseEnvelope.h"
#include "toolbox/rsa/RsaCommunication.h"

#include <httplib.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sys/resource.h>

#include <csignal>
#include <random>
#include <sstream>

namespace {

using namespace ServiceTests;
using Tallyo::ErrorType;
using Tallyo::Request::ClientRequestEnvelope;
using Tallyo::Request::RequestType;

// Rows in every table of the store, read beside the running service.
std::vector<std::int64_t> RowCounts(const RunningService& service) {
    // The order is fixed, so two results can be compared as whole vectors. The last count covers
    // part of the runs table, so a run entering or leaving that status shows even when the number
    // of rows stays the same.
    std::vector<std::int64_t> counts;
    for (const char* sql :
         {"SELECT COUNT(*) FROM connections", "SELECT COUNT(*) FROM players",
          "SELECT COUNT(*) FROM verification_codes", "SELECT COUNT(*) FROM runs",
          "SELECT COUNT(*) FROM save_permissions", "SELECT COUNT(*) FROM runs WHERE status = 2"}) {
        const std::string count = service.Query(sql);
        // An empty answer would make stoll throw; -1 cannot be mistaken for a real count.
        counts.push_back(count.empty() ? -1 : std::stoll(count));
    }
    return counts;
}

// While it lives, every write to a regular file past its first byte fails, as on a full disk;
// the process is not stopped for it.
class FullDisk {
public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &saved);
        // Must come before the limit is lowered: the default action of SIGXFSZ ends the process,
        // whereas with the signal ignored the write fails with an error.
        previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit full = saved;
        // Only the soft limit changes. The hard limit stays as it was, so the destructor may raise
        // the soft one again without privileges.
        full.rlim_cur = 1;
        setrlimit(RLIMIT_FSIZE, &full);
    }
    ~FullDisk() {
        // The limit goes back first, so the signal is still ignored for as long as a write can
        // exceed it.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }

private:
    rlimit saved{};
    void (*previous)(int) = nullptr;
};

// The service's log lines while it lives.
class CapturedLog {
public:
    CapturedLog()
        : previous(spdlog::default_logger()),
          logger(std::make_shared<spdlog::logger>(
              "captured", std::make_shared<spdlog::sinks::ostream_sink_mt>(lines))) {
        spdlog::set_default_logger(logger);
    }
    ~CapturedLog() { spdlog::set_default_logger(previous); }

    std::vector<std::string> Lines() {
        logger->flush();
        std::vector<std::string> all;
        std::istringstream in(lines.str());
        for (std::string line; std::getline(in, line);) all.push_back(line);
        return all;
    }

private:
    // Declared before the logger because the sink keeps a reference to this stream: it has to be
    // built first and destroyed last.
    std::ostringstream lines;
    std::shared_ptr<spdlog::logger> previous;
    std::shared_ptr<spdlog::logger> logger;
};

class Robustness : public ::testing::Test {
protected:
    httplib::Result Put(const Bytes& body) {
        httplib::Client client("127.0.0.1", Port());
        return client.Put("/Tallyo", std::string(body.begin(), body.end()),
                          "application/octet-stream");
    }
    int Port() const {
        const std::string url = service.Url();
        // The last colon is the one before the port, not the one after the scheme: for a URL
        // ending in ":8080" this reads 8080.
        return std::stoi(url.substr(url.rfind(':') + 1));
    }

    RunningService service;
};

TEST_F(Robustness, MalformedBodiesGetBadRequestAndChangeNothing) {
    Device phone(service);
    const Tallyo::DTO::Player ada = phone.Register(service, "ada");
    ASSERT_TRUE(phone.PlayAndUpload(service, ada.PlayerID, 12.0f));
    // The connection the phone has opened. The envelopes below name it so that they are refused
    // for their own defect and not for an unknown connection.
    const std::int32_t connection = Tallyo::ProcessConnection::Instance().ConnectionId;
    // Taken after the player and the run are stored, so the comparison also covers rows that could
    // be lost or altered.
    const auto before = RowCounts(service);

    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    Bytes noise(300);
    for (auto& byte : noise) byte = static_cast<std::uint8_t>(random());
    Bytes handshake = ps::Serialize(ClientRequestEnvelope(RequestType::StartNewConnectionSession, 0,
                                                          std::nullopt, Bytes(148, 0x06)));
    // Well formed as an envelope; the next two bodies differ from it only by five bytes missing
    // and one byte too many.
    const Bytes valid = ps::Serialize(
        ClientRequestEnvelope(RequestType::GetTopScores, connection, ada.PlayerID, Bytes(128, 1)));
    Bytes truncated(valid.begin(), valid.end() - 5);
    Bytes trailing = valid;
    trailing.push_back(0);
    // Data encrypted for a key that is not this connection's.
    Com::Quarnel::PackrelToolbox::RSA::RsaCommunication stranger;
    // Its own public key stands in as the remote one, so what it encrypts can be opened only with
    // its own private key.
    stranger.SetRemotePublicKeyInfo(stranger.GetPublicKey());
    const Bytes wrongKey = ps::Serialize(ClientRequestEnvelope(
        RequestType::CreateNewUser, connection, std::nullopt, stranger.EncryptBytes(Bytes(50, 1))));

    // The 300 random bytes are not a multiple of the 128-byte cipher block (2 * 128 + 44), while
    // the first 256 are exactly two blocks, so the two cases differ in whether the length fits.
    const struct {
        const char* Case;
        Bytes Body;
    } cases[] = {
        {"empty", {}},
        {"random bytes", noise},
        {"random whole blocks", Bytes(noise.begin(), noise.begin() + 256)},
        {"truncated envelope", truncated},
        {"trailing byte", trailing},
        {"handshake with no key", handshake},
        {"data for another key", wrongKey},
    };
    for (const auto& each : cases) {
        const auto reply = Put(each.Body);
        ASSERT_TRUE(reply) << each.Case;
        EXPECT_EQ(reply->status, 400) << each.Case;
        EXPECT_TRUE(reply->body.empty()) << each.Case;
    }
    EXPECT_EQ(RowCounts(service), before);

    // A connection the service never opened has no key to seal a reply with: the refusal
    // comes back plain, with an error status.
    const auto unknown = Put(ps::Serialize(
        ClientRequestEnvelope(RequestType::DoesPlayerExist, 12345, std::nullopt, Bytes{})));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 401);
    const auto refusal = ps::Deserialize<Tallyo::ResponseEnvelope>(
        Bytes(unknown->body.begin(), unknown->body.end()));
    EXPECT_EQ(refusal.Error, ErrorType::InvalidConnectionSession);
    EXPECT_FALSE(refusal.Success);

    // An administrator request sealed for another service key is no request either.
    Com::Quarnel::PackrelToolbox::PackrelToolbox::RSA::KeyPairs otherKeys(1024);
    Device impostor(service,
                    Device::AdminKeys{otherKeys.RemotePrivateKeys, otherKeys.LocalPublicKey});
    // An empty result is what is wanted: the client never gets a response event for this request.
    EXPECT_FALSE(impostor.Await(impostor.Api().OnAdminResponseGameSession,
                                [&] { impostor.Api().AdminGetUnverifiedSession(); }));
    EXPECT_EQ(RowCounts(service), before);
}

TEST_F(Robustness, AFullDiskIsAnsweredWithTheProtocolsErrorAndOneLogLine) {
    if (service.OnPostgres()) GTEST_SKIP() << "the database server's disk is not the service's";
    RawClient connected(service.Origin());
    // Done while there is still room, since registering needs an open connection; the newcomer's
    // handshake is the one that meets the full disk.
    ASSERT_TRUE(connected.Handshake().Succeeded());
    RawClient newcomer(service.Origin());
    std::vector<std::string> lines;
    RawClient::Reply handshake;
    RawClient::Reply registration;
    {
        // The log is captured in memory, out of reach of the file limit, and is read before the
        // scope ends and takes it away. The checks wait until both scopes are closed.
        CapturedLog log;
        {
            const FullDisk full;
            handshake = newcomer.Handshake();
            registration = connected.Create("ada", "ada@example.org");
        }
        lines = log.Lines();
    }
    EXPECT_EQ(handshake.Status, 200);
    // Error() gives None when no envelope could be opened, so this also shows that the reply was
    // sealed for the key the newcomer had just sent.
    EXPECT_EQ(handshake.Error(), ErrorType::DatabaseError);
    EXPECT_EQ(registration.Status, 200);
    EXPECT_EQ(registration.Error(), ErrorType::DatabaseError);
    // One line for each of the two failed requests, in the order they were made.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("StartNewConnectionSession"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("store failure"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("CreateNewUser"), std::string::npos) << lines[1];

    // Once there is room again, nothing is amiss.
    EXPECT_TRUE(newcomer.Handshake().Succeeded());
    // The same name and address are accepted now, so the failed attempt reserved neither.
    EXPECT_TRUE(connected.Create("ada", "ada@example.org").Succeeded());
}

TEST_F(Robustness, EverythingSurvivesARestart) {
    Device phone(service);
    const Tallyo::DTO::Player ada = phone.Register(service, "ada");
    ASSERT_TRUE(phone.PlayAndUpload(service, ada.PlayerID, 12.0f));
    ASSERT_EQ(ApproveWaitingRuns(service).size(), 1u);
    const auto listed = phone.TopList(ada.PlayerID, 0, 0);
    ASSERT_EQ(listed.size(), 1u);
    // A run still waiting for its verdict stays queued.
    ASSERT_TRUE(phone.PlayAndUpload(service, ada.PlayerID, 11.0f));

    // At this point the store holds one approved run and one waiting, and both must come back as
    // they were.
    service.Restart();

    // The game keeps its connection for the whole process: it must still work.
    const auto again = phone.TopList(ada.PlayerID, 0, 0);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].GameSessionId, listed[0].GameSessionId);
    const auto fetched = phone.Await(phone.Api().OnResponseGetPublicGameSession, [&] {
        phone.Api().RequestGetPublicGameSession(listed[0].GameSessionId, ada.PlayerID);
    });
    // The list alone could survive without the run behind it, so the run itself is fetched too.
    ASSERT_TRUE(fetched && fetched->Success());
    const auto judged = ApproveWaitingRuns(service);
    // Exactly one: the 12.0 run must not return to the queue, and the 11.0 run must not have
    // dropped out of it.
    ASSERT_EQ(judged.size(), 1u);
    EXPECT_FLOAT_EQ(judged[0].Score, 11.0f);
    // The newly approved run takes the first place that the 12.0 run held, so approval still
    // updates the list after a restart.
    EXPECT_FLOAT_EQ(phone.TopList(ada.PlayerID, 0, 0).at(0).Score, 11.0f);
}

}  // namespace
