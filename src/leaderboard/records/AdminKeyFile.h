#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Com::Quarnel::Tallyo {

// What a verifier needs to speak the administrator channel, as one text file: a first line with
// the Base64 of the administrator's own key pair blob (private parts included) and a second
// with the Base64 of the service's administrator public key blob. Both halves are operator
// secrets: whoever holds them can hand the service verdicts.
struct AdminKeyFile {
    std::vector<std::uint8_t> ClientKeys;
    std::vector<std::uint8_t> ServicePublicKey;

    // Throws std::runtime_error naming what is wrong with the text.
    static AdminKeyFile Parse(std::string_view text);
    std::string ToText() const;
};

}  // namespace Com::Quarnel::Tallyo
