/*
 * Converts the administrator key file between its text and two key blobs. Parse cuts the text at
 * the first line feed and decodes both lines with DecodeLine; ToText writes the form that Parse
 * reads back, provided neither blob is empty.
 */
#include "leaderboard/records/AdminKeyFile.h"

#include "toolbox/serialization/Exceptions.h"
#include "toolbox/serialization/Serialization.h"

#include <stdexcept>

namespace Com::Quarnel::Tallyo {

namespace {

namespace ps = PackrelToolbox::Serialization;

std::vector<std::uint8_t> DecodeLine(std::string_view line, const char* what) {
    // Parse splits at '\n', so a file with "\r\n" line ends leaves a '\r' here.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    try {
        std::vector<std::uint8_t> blob = ps::Base64Decode(line);
        // An empty blob falls through to the same error as text that is not Base64.
        if (!blob.empty()) return blob;
    } catch (const ps::FormatException&) {
    }
    throw std::runtime_error(std::string("the administrator key file's ") + what +
                             " is no Base64 key blob");
}

}  // namespace

AdminKeyFile AdminKeyFile::Parse(std::string_view text) {
    const auto firstEnd = text.find('\n');
    if (firstEnd == std::string_view::npos) {
        throw std::runtime_error("the administrator key file holds fewer than two lines");
    }
    std::string_view second = text.substr(firstEnd + 1);
    if (const auto secondEnd = second.find('\n'); secondEnd != std::string_view::npos) {
        // Trailing blank lines are accepted: "A\nB\n\r\n" passes this check, while "A\nB\nC" is
        // refused.
        if (second.find_first_not_of("\r\n", secondEnd) != std::string_view::npos) {
            throw std::runtime_error("the administrator key file holds more than two lines");
        }
        second = second.substr(0, secondEnd);
    }
    return {DecodeLine(text.substr(0, firstEnd), "first line (the administrator's key pair)"),
            DecodeLine(second, "second line (the service's public key)")};
}

std::string AdminKeyFile::ToText() const {
    return ps::Base64Encode(ClientKeys) + "\n" + ps::Base64Encode(ServicePublicKey) + "\n";
}

}  // namespace Com::Quarnel::Tallyo
