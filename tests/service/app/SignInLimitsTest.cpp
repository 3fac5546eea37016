/*
 * Checks how the service bounds sign-in codes, registrations and mail, with clients speaking to a
 * running service over its own protocol. The tests read the outcome in three places: the reply a
 * client gets, the codes the service has mailed, and the stored count of wrong tries. Limits that
 * depend on time are reached by moving the service's clock, so no test waits. Where one limit is
 * under test, others that would answer first are raised out of the way through the options.
 */
#include "RawClient.h"
#include "ServiceFixture.h"

#include <atomic>

namespace {

using namespace ServiceTests;
using Tallyo::ErrorType;

// The query names no address, so it suits a test with a single code in the table. No row gives -1,
// which can't be mistaken for a count of zero.
std::int64_t WrongTriesOf(const RunningService& service) {
    const std::string tries = service.Query("SELECT wrong_tries FROM verification_codes");
    return tries.empty() ? -1 : std::stoll(tries);
}

TEST(SignInLimits, SixtyTriesAtOnceAreNeverMoreThanTheCodesFive) {
    // The throttles are opened wide: what holds here is the store's own count.
    RunningService service([](auto& options) {
        options.MaxConnectionsPerAddress = 100;
        options.Limits.HandshakesPerAddress.Burst = 1000;
        options.Limits.CodeTriesPerAddress.Burst = 1000;
        options.Limits.CodeTriesPerConnection.Burst = 1000;
        options.Limits.CodeTries.TriesPerWindow = 1000;
    });
    RawClient owner(service.Origin());
    ASSERT_TRUE(owner.Handshake().Succeeded());
    ASSERT_TRUE(owner.Create("ada", "ada@example.org").Succeeded());
    const std::string code = service.CodesMailedTo("ada@example.org").back();

    std::vector<std::unique_ptr<RawClient>> attackers;
    for (int i = 0; i < 60; ++i) {
        attackers.push_back(std::make_unique<RawClient>(service.Origin()));
        ASSERT_TRUE(attackers.back()->Handshake().Succeeded());
    }
    // The handshakes are done by now and the threads spin on this flag, so the sixty tries overlap
    // instead of following each other as the threads are created.
    std::atomic<bool> go = false;
    std::atomic<int> refused = 0;
    std::vector<std::thread> tries;
    for (int i = 0; i < 60; ++i) {
        tries.emplace_back([&, i] {
            while (!go) std::this_thread::yield();
            // The guess must differ from the mailed code: if that is 00000000 the guess becomes
            // 00000001, otherwise it is 00000000.
            const std::string wrong = code == "00000000" ? "00000001" : "00000000";
            if (attackers[i]->Verify("ada@example.org", wrong).Error() == ErrorType::InvalidKey) {
                ++refused;
            }
        });
    }
    go = true;
    for (auto& each : tries) each.join();
    EXPECT_EQ(refused, 60);
    EXPECT_EQ(WrongTriesOf(service), 5);
    // Even the right code is refused now, since the five wrong tries have used it up.
    EXPECT_EQ(owner.Verify("ada@example.org", code).Error(), ErrorType::InvalidKey);
}

TEST(SignInLimits, ANewCodeKeepsTheAddresssBudgetOfTries) {
    RunningService service;
    RawClient phone(service.Origin());
    ASSERT_TRUE(phone.Handshake().Succeeded());
    ASSERT_TRUE(phone.Create("ada", "ada@example.org").Succeeded());
    const auto wrongTries = [&] {
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(phone.Verify("ada@example.org", "12345678").Error(), ErrorType::InvalidKey);
        }
    };
    const auto freshCode = [&] {
        // Mail to one address is held to one a minute, so 61 seconds must pass before asking again
        // brings a new code.
        service.Clock().Advance(std::chrono::seconds(61));
        EXPECT_TRUE(phone.Exists("ada@example.org").Succeeded());
        return service.CodesMailedTo("ada@example.org").back();
    };

    wrongTries();
    freshCode();
    wrongTries();
    // Ten tries this hour, across two codes: the third code is mailed but no try is left.
    EXPECT_EQ(phone.Verify("ada@example.org", freshCode()).Error(), ErrorType::InvalidKey);
    // One code from the registration and one from each of the two calls of freshCode.
    EXPECT_EQ(service.CodesMailedTo("ada@example.org").size(), 3u);

    service.Clock().Advance(std::chrono::hours(1));
    EXPECT_TRUE(phone.Verify("ada@example.org", freshCode()).Succeeded());
}

TEST(SignInLimits, RegistrationsPerAddressAndMailPerAddressAreBounded) {
    RunningService service([](auto& options) { options.Limits.RegistrationsPerAddress.Burst = 3; });
    RawClient phone(service.Origin());
    ASSERT_TRUE(phone.Handshake().Succeeded());
    for (const char* name : {"ada", "bob", "eve"}) {
        EXPECT_TRUE(phone.Create(name, std::string(name) + "@example.org").Succeeded()) << name;
    }
    // The three registrations above used up the burst of 3. The fourth is turned away with a bare
    // 503, without an envelope, and no mail goes out.
    const auto flood = phone.Create("mallory", "victim@example.org");
    EXPECT_EQ(flood.Status, 503);
    EXPECT_FALSE(flood.Envelope);
    EXPECT_TRUE(service.CodesMailedTo("victim@example.org").empty());

    // Anyone may ask for a sign-in code to ada's address: one a minute, five an hour.
    for (int minute = 0; minute < 12; ++minute) {
        EXPECT_TRUE(phone.Exists("ada@example.org").Succeeded());
        EXPECT_TRUE(phone.Exists("ada@example.org").Succeeded());
        service.Clock().Advance(std::chrono::seconds(61));
    }
    // Twelve rounds of 61 seconds are 732 seconds, well inside the hour. The five include the code
    // mailed at registration, so only four of the 24 requests brought mail.
    EXPECT_EQ(service.CodesMailedTo("ada@example.org").size(), 5u);
}

}  // namespace
