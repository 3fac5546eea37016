/*
 * Drives sign-up, sign-in by mailed code and the refusals around them through the game's own
 * client against a running service. The fixture's helpers turn the client's request and event
 * pairs into plain calls, and the codes are read back from the mail the service has written. Time
 * moves only when a test advances the service's clock, so the limits on mailing and on a code's
 * life are crossed without waiting. The list of mailed codes grows over a whole test, so its size
 * counts every mail so far and its last entry is the newest code.
 */
#include "ServiceFixture.h"

namespace {

using namespace ServiceTests;
using Tallyo::ErrorType;

class Registration : public ::testing::Test {
protected:
    // An empty result means that no reply came, which is a different failure from a reply carrying
    // an error; callers that test the optional first keep the two apart.
    std::optional<Tallyo::Networking::ResponseCreatePlayerMessageArgs> Create(
        Device& device, const std::string& userName, const std::string& referredBy,
        const std::string& email) {
        return device.Await(device.Api().OnResponseCreatePlayerMessage,
                            [&] { device.Api().RequestNewPlayer(userName, referredBy, email); });
    }
    std::optional<Tallyo::Networking::ResponseGetPlayerMessageArgs> Verify(
        Device& device, const std::string& email, const std::string& code) {
        return device.Await(device.Api().OnResponseGetPlayerMessage,
                            [&] { device.Api().RequestVerifyPlayer(email, code); });
    }
    bool Exists(Device& device, const std::string& email) {
        const auto reply = device.Await(device.Api().OnResponseDoesPlayerExist,
                                        [&] { device.Api().RequestDoesPlayerExist(email); });
        // EXPECT rather than ASSERT, because GoogleTest's fatal assertions need a function
        // returning void. Without a reply this returns false, but the failure recorded here still
        // fails a test that expected false.
        EXPECT_TRUE(reply && reply->Success());
        return reply && reply->PlayerExist();
    }

    // GoogleTest builds a new fixture for each test, so each starts with its own service. Devices
    // are locals of the test body and are gone before the service is destroyed.
    RunningService service;
};

TEST_F(Registration, RegisterVerifyAndSignInAgainFromASecondDevice) {
    Device phone(service);
    EXPECT_FALSE(Exists(phone, "ada@example.org"));
    const auto created = Create(phone, "Ada Lovelace", "", "ada@example.org");
    ASSERT_TRUE(created);
    EXPECT_TRUE(created->Success());
    const std::vector<std::string> codes = service.CodesMailedTo("ada@example.org");
    ASSERT_EQ(codes.size(), 1u);

    // One wrong try leaves the mailed code usable, as the next call shows.
    EXPECT_EQ(Verify(phone, "ada@example.org", "00000000")->Error(), ErrorType::InvalidKey);
    const auto verified = Verify(phone, "ada@example.org", codes[0]);
    ASSERT_TRUE(verified && verified->Success());
    const Tallyo::DTO::Player& player = *verified->Player();
    EXPECT_EQ(player.UserName, "Ada Lovelace");
    EXPECT_EQ(player.Email, "ada@example.org");
    EXPECT_FALSE(player.PlayerID.IsEmpty());
    // A code works once: the same one that just succeeded is now refused like a wrong one.
    EXPECT_EQ(Verify(phone, "ada@example.org", codes[0])->Error(), ErrorType::InvalidKey);

    // A second device knows only the address: the service mails it a code to sign in with,
    // and no second one within the minute (nor within a minute of the first).
    service.Clock().Advance(std::chrono::minutes(1));
    Device tablet(service);
    EXPECT_TRUE(Exists(tablet, "ada@example.org"));
    EXPECT_TRUE(Exists(tablet, "ada@example.org"));
    const std::vector<std::string> later = service.CodesMailedTo("ada@example.org");
    // Two questions in the same minute added one mail, taking the total from one to two.
    ASSERT_EQ(later.size(), 2u);
    const auto signedIn = Verify(tablet, "ada@example.org", later[1]);
    ASSERT_TRUE(signedIn && signedIn->Success());
    EXPECT_EQ(signedIn->Player()->PlayerID, player.PlayerID);

    // Having signed in does not stop later mails: once the minute is over, asking again sends a
    // third code.
    service.Clock().Advance(std::chrono::minutes(1));
    EXPECT_TRUE(Exists(tablet, "ada@example.org"));
    EXPECT_EQ(service.CodesMailedTo("ada@example.org").size(), 3u);
}

TEST_F(Registration, MailWaitsInTheStoreWhileTheOutboxIsDownAndThroughARestart) {
    // The outbox cannot be made: a file stands where its folder should be.
    const auto outbox = service.Data() / "outbox";
    // The temporary stream closes at the end of this statement, so the file is in place before the
    // first request.
    std::ofstream(outbox) << "in the way";
    Device phone(service);
    const auto created = Create(phone, "ada", "", "ada@example.org");
    ASSERT_TRUE(created);
    // Registration does not depend on the mail going out; the player is created and the code is
    // kept for later.
    EXPECT_TRUE(created->Success());
    EXPECT_TRUE(service.CodesMailedTo("ada@example.org").empty());

    // The service goes away before it could mail, the outbox is mended, and the code goes out
    // after the restart, at the next try, once.
    service.Stop();
    // Removed only while the service is stopped, so the first process never finds a usable outbox
    // and the code must have come from the store.
    std::filesystem::remove(outbox);
    service.Start();
    service.Clock().Advance(std::chrono::minutes(1));
    const std::vector<std::string> codes = service.CodesMailedTo("ada@example.org");
    ASSERT_EQ(codes.size(), 1u);
    Device again(service);
    EXPECT_TRUE(Verify(again, "ada@example.org", codes[0])->Success());
    // Ten more minutes give a repeated mailing time to show; the count must stay at one.
    service.Clock().Advance(std::chrono::minutes(10));
    EXPECT_EQ(service.CodesMailedTo("ada@example.org").size(), 1u);
}

TEST_F(Registration, RefusalsCarryTheirErrors) {
    Device phone(service);
    ASSERT_TRUE(Create(phone, "ada", "", "ada@example.org")->Success());
    // The literals with escapes are split because a hex escape takes in every hex digit after it:
    // unsplit, the "da" would become part of the last byte. The long address is 64 + 1 + 186 + 4 =
    // 255 characters.
    const struct {
        const char* Case;
        std::string UserName, ReferredBy, Email;
        ErrorType Expected;
    } cases[] = {
        {"address taken", "bob", "", "ada@example.org", ErrorType::EmailExist},
        {"name taken", "ada", "", "bob@example.org", ErrorType::UserNameExists},
        {"name taken in other case", "ADA", "", "bob@example.org", ErrorType::UserNameExists},
        {"name taken in full width",
         "\xEF\xBC\xA1"
         "da",
         "", "bob@example.org", ErrorType::UserNameExists},
        {"name taken, with a zero-width space",
         "a\xE2\x80\x8B"
         "da",
         "", "bob@example.org", ErrorType::UserNameExists},
        {"name taken, with a right-to-left mark",
         "\xE2\x80\x8F"
         "ada",
         "", "bob@example.org", ErrorType::UserNameExists},
        {"name taken, with a trailing space", "ada ", "", "bob@example.org",
         ErrorType::UserNameExists},
        {"address of 255 characters", "bob", "",
         std::string(64, 'b') + "@" + std::string(186, 'x') + ".org", ErrorType::InvalidRequest},
        {"local part of 65 characters", "bob", "", std::string(65, 'b') + "@example.org",
         ErrorType::InvalidRequest},
        {"unknown referral", "bob", "nobody", "bob@example.org",
         ErrorType::ReferreralPlayerNotFound},
        {"address fails the pattern", "bob", "", "bob@example", ErrorType::InvalidRequest},
        {"address with a header break", "bob", "", "bob@example.org\nBcc: x@y.org",
         ErrorType::InvalidRequest},
        {"empty name", "", "", "bob@example.org", ErrorType::InvalidRequest},
        {"name of 25 characters", std::string(25, 'b'), "", "bob@example.org",
         ErrorType::InvalidRequest},
        {"name with a control character", "bo\tb", "", "bob@example.org",
         ErrorType::InvalidRequest},
    };
    // All cases share one service, and most reuse the same free address, so a refusal that stored
    // anything would disturb the cases after it.
    for (const auto& each : cases) {
        const auto reply = Create(phone, each.UserName, each.ReferredBy, each.Email);
        ASSERT_TRUE(reply) << each.Case;
        EXPECT_FALSE(reply->Success()) << each.Case;
        EXPECT_EQ(reply->Error(), each.Expected) << each.Case;
    }
    // The accepted side of the limits: 24 characters where 25 failed, and a referrer who exists.
    // Success also shows that the refusals above left the address free, and the single mail that
    // they sent nothing to it.
    EXPECT_TRUE(Create(phone, std::string(24, 'b'), "ada", "bob@example.org")->Success());
    EXPECT_TRUE(service.CodesMailedTo("bob@example.org").size() == 1);
}

TEST_F(Registration, NamesStoredBeforeTheyWereFoldedAreKeyedAtStart) {
    Device phone(service);
    ASSERT_TRUE(Create(phone, "Ada", "", "ada@example.org")->Success());
    // Leaves the player but drops the key derived from the name, which is the state of a store
    // filled before such keys existed.
    service.Execute("DELETE FROM player_name_keys");

    service.Restart();
    Device tablet(service);
    // The address is new, so only the name can be refused, and only if the restart made the key
    // for "Ada" again.
    EXPECT_EQ(Create(tablet, "ADA", "", "bob@example.org")->Error(), ErrorType::UserNameExists);
}

TEST_F(Registration, CodesExpireAndLockAfterFiveWrongTries) {
    Device phone(service);
    ASSERT_TRUE(Create(phone, "ada", "", "ada@example.org")->Success());
    const std::string code = service.CodesMailedTo("ada@example.org").back();
    // Uses up the tries, so that the right code after the loop is refused too.
    for (int wrong = 0; wrong < 5; ++wrong) {
        EXPECT_EQ(Verify(phone, "ada@example.org", "12345678")->Error(), ErrorType::InvalidKey);
    }
    EXPECT_EQ(Verify(phone, "ada@example.org", code)->Error(), ErrorType::InvalidKey);

    // Past the minute between mails, so the question below brings a new code.
    service.Clock().Advance(std::chrono::minutes(2));
    ASSERT_TRUE(Exists(phone, "ada@example.org"));
    const std::string fresh = service.CodesMailedTo("ada@example.org").back();
    service.Clock().Advance(std::chrono::minutes(30));
    // No wrong try was made against this code, so its age alone explains the refusal.
    EXPECT_EQ(Verify(phone, "ada@example.org", fresh)->Error(), ErrorType::InvalidKey);
    EXPECT_EQ(Verify(phone, "nobody@example.org", fresh)->Error(), ErrorType::InvalidKey);
}

}  // namespace
