#include "LoopbackSocket.h"
#include "RawClient.h"
#include "ServiceFixture.h"
#include "leaderboard/records/RequestGetTopScoresMessage.h"

#include <cstdlib>

namespace {

using namespace ServiceTests;
using Tallyo::ErrorType;
using RequestType = Tallyo::Request::RequestType;

const std::string SlowHeader =
    "PUT /Tallyo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 1000\r\n";

TEST(Front, SlowClientsHoldNoWorkerAndAreCutAtTheDeadline) {
    RunningService service([](auto& options) {
        options.RequestTimeout = std::chrono::seconds(2);
        options.MaxConnectionsPerAddress = 16;
    });
    // 64 peers on four addresses, each sending its request a byte at a time.
    std::vector<std::unique_ptr<LoopbackSocket>> slow;
    for (int peer = 0; peer < 64; ++peer) {
        slow.push_back(std::make_unique<LoopbackSocket>("127.0.0." + std::to_string(2 + peer / 16),
                                                        service.Port()));
        ASSERT_TRUE(slow.back()->Connected());
    }
    std::atomic<bool> dripping = true;
    std::thread drip([&] {
        for (std::size_t at = 0; dripping; at = (at + 1) % SlowHeader.size()) {
            for (auto& each : slow) each->Send(SlowHeader.substr(at, 1));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });

    // A bystander is served at once, as if nobody else were there.
    const auto started = std::chrono::steady_clock::now();
    RawClient bystander(service.Origin());
    EXPECT_TRUE(bystander.Handshake().Succeeded());
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(bystander.Exists("ada@example.org").Succeeded());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));

    // A seventeenth connection from one address is closed at once.
    LoopbackSocket extra("127.0.0.2", service.Port());
    EXPECT_TRUE(extra.ClosedWithin(std::chrono::milliseconds(500)));

    // No whole request within two seconds: every slow connection is closed, trickle or not.
    int closed = 0;
    for (auto& each : slow) closed += each->ClosedWithin(std::chrono::seconds(3)) ? 1 : 0;
    dripping = false;
    drip.join();
    EXPECT_EQ(closed, 64);
}

TEST(Front, BodiesBeyondWhatTheirRequestCarriesAreRefusedUndecrypted) {
    // A budget of 100 blocks a connection: anything decrypted beyond it would be a 503.
    RunningService service([](auto& options) {
        options.Limits.RsaBlocksPerConnection.Burst = 100;
        options.Limits.MaxUploadDataBytes = 64 * 1024;
    });
    RawClient phone(service.Origin());
    ASSERT_TRUE(phone.Handshake().Succeeded());

    // 4 MiB announced: refused from the headers, the body never read.
    LoopbackSocket flood("127.0.0.1", service.Port());
    flood.Send("PUT /Tallyo HTTP/1.1\r\nHost: x\r\nContent-Length: 4194304\r\n\r\n");
    std::string answer;
    EXPECT_TRUE(flood.ClosedWithin(std::chrono::seconds(2), &answer));
    EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 413");

    // Whole blocks that would decrypt, more than the request type carries: refused by the
    // protocol's own error, from the envelope alone.
    const Bytes block = phone.Channel().EncryptBytes(Bytes(100, 7));
    Bytes large;
    while (large.size() < 60 * 1024) large.insert(large.end(), block.begin(), block.end());
    const struct {
        const char* Case;
        RequestType Type;
        std::size_t Blocks;
    } cases[] = {
        {"a list request of 60 KiB", RequestType::GetTopScores, 480},
        {"an address of 8 KiB", RequestType::DoesPlayerExist, 64},
        {"an upload beyond the longest recording", RequestType::SaveGameSession, 513},
    };
    for (const auto& each : cases) {
        Bytes data;
        for (std::size_t i = 0; i < each.Blocks; ++i)
            data.insert(data.end(), block.begin(), block.end());
        const auto reply = phone.SendData(each.Type, data);
        EXPECT_EQ(reply.Status, 200) << each.Case;
        EXPECT_EQ(reply.Error(), ErrorType::InvalidRequest) << each.Case;
    }
    const auto list =
        phone.Send(RequestType::GetTopScores,
                   ps::Serialize(Tallyo::Request::RequestGetTopScoresMessage(0, 0, "Level1")));
    EXPECT_TRUE(list.Succeeded());
}

TEST(Front, HttpsServesTheSameProtocol) {
    Engine::Testing::TemporaryFolder keys;
    const std::string certificate = (keys.Path() / "cert.pem").string();
    const std::string key = (keys.Path() / "key.pem").string();
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1 -keyout " +
        key + " -out " + certificate + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);
    RunningService service([&](auto& options) {
        options.TlsCertificate = certificate;
        options.TlsKey = key;
    });
    ASSERT_EQ(service.Url().substr(0, 8), "https://");

    RawClient phone(service.Origin(), certificate);
    ASSERT_TRUE(phone.Handshake().Succeeded());
    ASSERT_TRUE(phone.Create("ada", "ada@example.org").Succeeded());
    const auto verified =
        phone.Verify("ada@example.org", service.CodesMailedTo("ada@example.org").back());
    EXPECT_TRUE(verified.Succeeded());
    EXPECT_TRUE(phone.Exists("ada@example.org").Succeeded());

    // Plain HTTP on the same port is no request.
    httplib::Client plain("http://127.0.0.1:" + std::to_string(service.Port()));
    const auto refused = plain.Put("/Tallyo", "x", "application/octet-stream");
    EXPECT_TRUE(!refused || refused->status != 200);
}

}  // namespace
