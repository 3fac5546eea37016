/*
 * Checks the rules for what a player may enter: which e-mail addresses match, which user names are
 * allowed, and which names count as the same one. The address cases come from a table shared with
 * the registration screen's tests, while the limits on length and running time are tested here.
 */
#include "EmailAddressCases.h"
#include "leaderboard/records/PlayerRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

using namespace Com::Quarnel::Tallyo::PlayerRules;

TEST(EmailAddress, FollowsTheGamesPattern) {
    // Compares MatchesPattern alone; the table's third column describes the registration screen,
    // which is stricter.
    for (const auto& each : LeaderboardTesting::EmailAddressCases) {
        EXPECT_EQ(IsEmailAddress(each.Text), each.MatchesPattern) << each.Text;
    }
}

TEST(EmailAddress, LengthIsBoundedAndACraftedAddressFailsFast) {
    // The domain has 185 + 4 = 189 characters. With 64 before the sign that makes 64 + 1 + 189 =
    // 254, which passes; one more x makes 255, which does not.
    const std::string domain = std::string(185, 'x') + ".org";
    EXPECT_TRUE(IsEmailAddress(std::string(64, 'a') + "@" + domain));
    EXPECT_FALSE(IsEmailAddress(std::string(64, 'a') + "@x" + domain));
    // Just 77 characters in all, so it is the part before the sign, at 65, that is refused.
    EXPECT_FALSE(IsEmailAddress(std::string(65, 'a') + "@example.org"));
    EXPECT_FALSE(IsEmailAddress(std::string(10'000, 'a') + "@example.org"));

    // Nested repetitions in the domain's pattern: unbounded, this one backtracks for about
    // 0.3 s of a core.
    std::string crafted = "a@";
    // The result has 2 + 19 * 5 + 1 = 98 characters, so the overall length limit does not turn it
    // away.
    for (int i = 0; i < 19; ++i) crafted += "aaaa.";
    crafted += "a";
    // The best of three runs is judged, so that one interrupted by other work on the machine does
    // not fail the test.
    auto fastest = std::chrono::steady_clock::duration::max();
    for (int run = 0; run < 3; ++run) {
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(IsEmailAddress(crafted));
        fastest = std::min(fastest, std::chrono::steady_clock::now() - started);
    }
    EXPECT_LT(fastest, std::chrono::milliseconds(1));
}

TEST(UserName, LookAlikeNamesShareTheirKey) {
    // Some literals are split after an escape because a hex escape takes in every hex digit that
    // follows: joined up, the letters "da" would become part of the character code.
    const struct {
        std::string Name;
        std::string Key;
    } cases[] = {
        {"Ada", "ada"},
        {"ADA", "ada"},
        {"\xEF\xBC\xA1\xEF\xBD\x84\xEF\xBD\x81", "ada"},  // full width
        {"a\xE2\x80\x8B"
         "da",
         "ada"},  // zero-width space
        {"\xE2\x80\x8F"
         "ada",
         "ada"},  // right-to-left mark
        {"\xE2\x80\xAE"
         "ada",
         "ada"},  // right-to-left override
        {" ada ", "ada"},
        {"Ada  Lovelace", "ada lovelace"},
        {"Stra\xC3\x9F"
         "e",
         "strasse"},
        {"\xEF\xAC\x81"
         "sh",
         "fish"},  // the fi ligature
    };
    for (const auto& each : cases) EXPECT_EQ(UserNameKey(each.Name), each.Key) << each.Name;
    EXPECT_NE(UserNameKey("ada"), UserNameKey("adb"));
    // Accents still count: an accented e and a plain e remain different names.
    EXPECT_NE(UserNameKey("\xC3\xA9"), UserNameKey("e"));
    // Nothing visible is no name.
    EXPECT_FALSE(IsUserName("\xE2\x80\x8B"));
    EXPECT_FALSE(IsUserName("   "));
}

TEST(UserName, OneToTwentyFourPrintableCharacters) {
    // The refused byte sequences are a character cut short, an overlong form and a surrogate, none
    // of which is valid UTF-8.
    const struct {
        std::string Text;
        bool Valid;
    } cases[] = {
        {"a", true},
        {std::string(24, 'x'), true},
        {std::string(25, 'x'), false},
        {"", false},
        {"cut short \xC3", false},
        {"\xC3\xA9\xC3\xA9", true},
        {"tab\there", false},
        {"del\x7F", false},
        {"\xC0\xAF", false},
        {"\xED\xA0\x80", false},
    };
    for (const auto& each : cases) EXPECT_EQ(IsUserName(each.Text), each.Valid) << each.Text;
    std::string wide;
    // The euro sign takes three bytes, so 24 of them make 72 bytes and still pass: the limit
    // counts characters, not bytes.
    for (int i = 0; i < 24; ++i) wide += "\xE2\x82\xAC";
    EXPECT_TRUE(IsUserName(wide));
    EXPECT_FALSE(IsUserName(wide + "\xE2\x82\xAC"));
}

}  // namespace
