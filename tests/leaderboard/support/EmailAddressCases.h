#pragma once

// Addresses against the game's e-mail pattern, shared by the rule's own tests and the
// registration screen's: the screen takes what the pattern takes, except an address that is not
// plain ASCII, which the registration request cannot carry.
namespace LeaderboardTesting {

struct EmailAddressCase {
    const char* Text;
    bool MatchesPattern;
    bool RegistrationTakes;
};

inline constexpr EmailAddressCase EmailAddressCases[] = {
    {"a@bc.de", true, true},
    {"a@b.de", false, false},
    {"a@1bc.de", false, false},
    {"a@bc.defgh", false, false},
    {"a@bc.defg", true, true},
    {"_@bc.de", false, false},
    {"ab@bc.de", true, true},
    {"a@10.0.0.255", true, true},
    {"a@999.0.0.1", false, false},
    {"a@bcde", false, false},
    {"jo.se@mail.ex.org", true, true},
    {"jos\xC3\xA9@bc.de", true, false},
    {"e\xCC\x81t\xC3\xA9@bc.de", true, false},
    {"a@bc.de\n", false, false},
    {"", false, false},
    {"a b@bc.de", false, false},
    {"\xFF\xFE@bc.de", false, false},
};

}  // namespace LeaderboardTesting
