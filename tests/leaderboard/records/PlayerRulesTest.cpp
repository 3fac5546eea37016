#include "leaderboard/records/PlayerRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Com::Quarnel::Tallyo::PlayerRules;

TEST(EmailAddress, FollowsTheGamesPattern) {
    const struct {
        const char* Text;
        bool Valid;
    } cases[] = {
        {"a@bc.de", true},
        {"a@b.de", false},
        {"a@1bc.de", false},
        {"a@bc.defgh", false},
        {"a@bc.defg", true},
        {"_@bc.de", false},
        {"ab@bc.de", true},
        {"a@10.0.0.255", true},
        {"a@999.0.0.1", false},
        {"a@bcde", false},
        {"jo.se@mail.ex.org", true},
        {"jos\xC3\xA9@bc.de", true},
        {"e\xCC\x81t\xC3\xA9@bc.de", true},
        {"a@bc.de\n", false},
        {"", false},
        {"a b@bc.de", false},
        {"\xFF\xFE@bc.de", false},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(IsEmailAddress(each.Text), each.Valid) << each.Text;
    }
}

TEST(UserName, OneToTwentyFourPrintableCharacters) {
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
    for (int i = 0; i < 24; ++i) wide += "\xE2\x82\xAC";
    EXPECT_TRUE(IsUserName(wide));
    EXPECT_FALSE(IsUserName(wide + "\xE2\x82\xAC"));
}

}  // namespace
